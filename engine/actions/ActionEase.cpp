/*
 * Drives the inner action by update() alone, never step(), so the inner one's own elapsed time
 * does not advance.
 */
#include "engine/actions/ActionEase.h"

namespace eng {

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end is passed as exactly 1, so rounding in a curve cannot leave the inner action short.
    if (inner_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

RefPtr<ActionInterval> ActionEase::cloneInner() const {
    if (!inner_) return nullptr;
    RefPtr<Action> copy = inner_->clone();
    return RefPtr<ActionInterval>(static_cast<ActionInterval*>(copy.get()));
}

}  // namespace eng
