// Sequence: one action after the other on a shared time line.

#include "engine/actions/Sequence.h"

namespace eng {
RefPtr<Sequence> Sequence::createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions) {
    // Nulls must go before the durations are added up, since each entry is dereferenced.
    List kept = withoutNulls(std::move(actions));
    float duration = 0.0f;
    for (auto& action : kept) duration += action->getDuration();
    return RefPtr<Sequence>(new Sequence(std::move(kept), duration));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    running_ = false;
}

// With children lasting 1 and 3, t = 0.5 gives now = 2: the first child is finished, and the
// second gets (2 - 1) / 3, about 0.33.
void Sequence::update(float t) {
    float now = t * duration_;
    float start = 0.0f;
    for (size_t i = 0; i < next_; ++i) start += actions_[i]->getDuration();
    while (next_ < actions_.size()) {
        Node* target = target_;
        if (!target) return;  // stopped from inside a child (its node was removed)
        FiniteTimeAction* action = actions_[next_].get();
        float d = action->getDuration();
        if (!running_) {
            if (now + kTimeSlack < start && t < 1.0f) return;
            action->startWithTarget(target);
            running_ = true;
            if (!target_) return;
        }
        // At t = 1 each remaining child is run to its end whatever the rounding in now, so none is
        // left out, not even one of zero length.
        if (t >= 1.0f || now + kTimeSlack >= start + d) {
            // The child must reach its exact end before the next one starts, because that one may
            // read its starting values from the node.
            action->update(1.0f);
            if (!target_) return;
            action->stop();
            running_ = false;
            ++next_;
            start += d;
            continue;
        }
        action->update(d > 0.0f ? (now - start) / d : 1.0f);
        return;
    }
}

void Sequence::stop() {
    // Only the child in progress needs stopping: earlier ones were stopped in update(), later ones
    // have not started.
    if (running_ && next_ < actions_.size()) actions_[next_]->stop();
    running_ = false;
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const {
    return createWithVector(cloneAll(actions_));
}

}  // namespace eng
