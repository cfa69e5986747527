/*
 * Eases an inner action along half a cosine wave, scaled from [-1, 1] to [0, 1].
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>

#include "engine/base/Types.h"

namespace eng {

RefPtr<EaseSineInOut> EaseSineInOut::create(const RefPtr<ActionInterval>& action) {
    if (!action) return nullptr;
    return RefPtr<EaseSineInOut>(new EaseSineInOut(action));
}

float EaseSineInOut::ease(float t) const {
    // t = 0.25 gives about 0.146, t = 0.5 gives 0.5.
    return 0.5f * (1.0f - std::cos(t * kPi));
}

RefPtr<Action> EaseSineInOut::clone() const {
    return create(cloneInner());
}

}  // namespace eng
