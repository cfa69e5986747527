/*
 * Eases an inner action by taking a root of its progress.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace eng {

RefPtr<EaseOut> EaseOut::create(const RefPtr<ActionInterval>& action, float rate) {
    if (!action) return nullptr;
    return RefPtr<EaseOut>(new EaseOut(action, rate));
}

float EaseOut::ease(float t) const {
    // With rate 2 this is a square root: t = 0.25 gives 0.5.
    return std::pow(t, 1.0f / rate_);
}

RefPtr<Action> EaseOut::clone() const {
    return create(cloneInner(), rate_);
}

}  // namespace eng
