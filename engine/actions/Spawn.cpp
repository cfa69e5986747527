// Spawn: actions side by side, each on its own share of the time line.

#include "engine/actions/Spawn.h"

#include <algorithm>

namespace eng {
RefPtr<Spawn> Spawn::createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions) {
    List kept = withoutNulls(std::move(actions));
    float duration = 0.0f;
    for (auto& action : kept) duration = std::max(duration, action->getDuration());
    return RefPtr<Spawn>(new Spawn(std::move(kept), duration));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target);
    }
}

// With children lasting 1 and 4, t = 0.5 gives now = 2: the first child gets 1 and is stopped, the
// second gets 2 / 4 = 0.5.
void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;  // stopped from inside a child
        // A finished child gets no more updates, so it cannot overwrite what others do to the node
        // later.
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        float d = action->getDuration();
        bool done = t >= 1.0f || now + kTimeSlack >= d;
        action->update(done || d <= 0.0f ? 1.0f : now / d);
        // If the child's update stopped this action, stop() has already dealt with the unfinished
        // children, this one included, and it must not be stopped twice.
        if (done && target_) {
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        // With the flag set, a second stop() skips the child until startWithTarget clears it.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const {
    return createWithVector(cloneAll(actions_));
}

}  // namespace eng
