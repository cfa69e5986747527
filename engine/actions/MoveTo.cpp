/*
 * Turns an absolute goal into a MoveBy offset at each start; MoveBy::update does the moving.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_, which the base call above has just set.
    delta_ = end_ - start_;
}

RefPtr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

}  // namespace eng
