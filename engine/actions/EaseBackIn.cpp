/*
 * Runs an interval action on a cubic curve that dips below 0 before rising to 1.
 */
#include "engine/actions/EaseBackIn.h"

#include <cmath>

#include "engine/base/Types.h"

namespace eng {

RefPtr<EaseBackIn> EaseBackIn::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<EaseBackIn>(new EaseBackIn(action));
}

float EaseBackIn::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    // At t = 0.5: 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
}

RefPtr<Action> EaseBackIn::clone() const {
    return create(cloneInner());
}

}  // namespace eng
