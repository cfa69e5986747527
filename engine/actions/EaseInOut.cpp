/*
 * Joins two power curves at the midpoint, where both give 0.5.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace eng {

RefPtr<EaseInOut> EaseInOut::create(const RefPtr<ActionInterval>& action, float rate) {
    if (!action) return nullptr;
    return RefPtr<EaseInOut>(new EaseInOut(action, rate));
}

float EaseInOut::ease(float t) const {
    t *= 2.0f;
    // With rate 2, t = 0.25 doubles to 0.5 and gives 0.125; t = 0.75 mirrors it with 0.875.
    if (t < 1.0f) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

RefPtr<Action> EaseInOut::clone() const {
    return create(cloneInner(), rate_);
}

}  // namespace eng
