/*
 * Eases an inner action by raising its progress to a power.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace eng {

RefPtr<EaseIn> EaseIn::create(const RefPtr<ActionInterval>& action, float rate) {
    if (!action) return nullptr;
    return RefPtr<EaseIn>(new EaseIn(action, rate));
}

float EaseIn::ease(float t) const {
    // With rate 2, t = 0.5 gives 0.25.
    return std::pow(t, rate_);
}

RefPtr<Action> EaseIn::clone() const {
    return create(cloneInner(), rate_);
}

}  // namespace eng
