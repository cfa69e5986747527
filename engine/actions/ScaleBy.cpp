/*
 * Turns scale factors into end values at each start and leaves the rest of the run to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<ScaleBy> ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // A start scale of 2 with factor 1.5 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RefPtr<Action> ScaleBy::clone() const {
    // Copies the factors, not the computed ends, so the clone scales from whatever it finds.
    return create(duration_, byX_, byY_);
}

}  // namespace eng
