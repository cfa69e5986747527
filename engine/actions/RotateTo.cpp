/*
 * Works out the shortest turn to an absolute angle at each start, then lets RotateBy do the
 * turning.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // The short way: the difference folded into [-180, 180].
    float diff = std::fmod(end_ - start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node ends at 370, the same
    // direction as 10.
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    delta_ = diff;
}

RefPtr<Action> RotateTo::clone() const {
    return create(duration_, end_);
}

}  // namespace eng
