/*
 * Eases an inner action along the first quarter of a sine, steepest at the start.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

#include "engine/base/Types.h"

namespace eng {

RefPtr<EaseSineOut> EaseSineOut::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<EaseSineOut>(new EaseSineOut(action));
}

float EaseSineOut::ease(float t) const {
    // At t = 0.5 this is sin(45 degrees), about 0.707.
    return std::sin(t * kPi / 2.0f);
}

RefPtr<Action> EaseSineOut::clone() const {
    return create(cloneInner());
}

}  // namespace eng
