// Repeat: one action run a number of rounds back to back.

#include "engine/actions/Repeat.h"

#include <cmath>

namespace eng {

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times) {
    if (!action) return nullptr;
    return RefPtr<Repeat>(new Repeat(action, times));
}

// The base is initialised from the action's duration, so the action must not be null; create()
// checks that.
Repeat::Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    // Rounds finished by now (all of them at t == 1).
    double rounds = t >= 1.0f ? times_ : static_cast<double>(t) * times_;
    // One frame may cover several rounds: with 3 times and one done, t = 0.9 gives rounds = 2.7,
    // so round two is finished and round three gets 0.7.
    while (done_ < times_) {
        Node* target = target_;
        if (!target) return;
        // Each round starts only when reached, so a MoveBy picks up where the last round left the
        // node.
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        if (rounds >= done_ + 1) {
            inner_->update(1.0f);
            // The inner update may have stopped this action, so the target is tested again.
            if (!target_) return;
            inner_->stop();
            innerRunning_ = false;
            ++done_;
            continue;
        }
        inner_->update(static_cast<float>(rounds - done_));
        return;
    }
}

void Repeat::stop() {
    // Finished rounds were already stopped in update(); only an open one is stopped here.
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

RefPtr<Action> Repeat::clone() const {
    return create(inner_->cloneFinite(), times_);
}

}  // namespace eng
