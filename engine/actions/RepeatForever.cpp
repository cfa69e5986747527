/*
 * Steps an inner interval action and restarts it whenever it finishes, carrying the surplus time
 * into the next round.
 */
#include "engine/actions/RepeatForever.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<RepeatForever>(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // A zero-length inner action runs once a frame; a longer one may finish more than once.
    int rounds = 0;
    // A 0.5 s action given a 1.2 s frame restarts with 0.7 s over, then with 0.2 s; the cap bounds
    // the restarts in one frame.
    while (target_ && inner_->isDone() && rounds++ < 64) {
        // Read before the restart, which sets the elapsed time back to 0.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length action would be done again at once.
        if (inner_->getDuration() <= 0.0f || over <= 0.0) break;
        inner_->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const {
    RefPtr<Action> copy = inner_->clone();
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(copy.get())));
}

}  // namespace eng
