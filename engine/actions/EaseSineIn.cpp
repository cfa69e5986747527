/*
 * Eases an inner action along the first quarter of a cosine, turned upside down.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

#include "engine/base/Types.h"

namespace eng {

RefPtr<EaseSineIn> EaseSineIn::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<EaseSineIn>(new EaseSineIn(action));
}

float EaseSineIn::ease(float t) const {
    // At t = 0.5 this is 1 - cos(45 degrees), about 0.293.
    return 1.0f - std::cos(t * kPi / 2.0f);
}

RefPtr<Action> EaseSineIn::clone() const {
    return create(cloneInner());
}

}  // namespace eng
