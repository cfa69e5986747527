/*
 * Turns the node linearly from the angle it had when the action started; RotateTo reuses this with
 * its own delta.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, deltaDegrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // With start 30 and delta 90, t = 0.5 gives 75.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RefPtr<Action> RotateBy::clone() const {
    return create(duration_, delta_);
}

}  // namespace eng
