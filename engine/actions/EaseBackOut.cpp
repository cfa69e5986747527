/*
 * Runs an interval action on a cubic curve that rises above 1 before ending there.
 */
#include "engine/actions/EaseBackOut.h"

#include <cmath>

#include "engine/base/Types.h"

namespace eng {

RefPtr<EaseBackOut> EaseBackOut::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<EaseBackOut>(new EaseBackOut(action));
}

float EaseBackOut::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    // Shifted to [-1, 0] so the cubic vanishes at the end; t = 0.5 becomes -0.5 and gives about
    // 1.088.
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}

RefPtr<Action> EaseBackOut::clone() const {
    return create(cloneInner());
}

}  // namespace eng
