/*
 * Places the node on a straight line from where it stood when the action started.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start, not added frame by frame, so rounding errors do not pile up.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}

}  // namespace eng
