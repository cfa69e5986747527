/*
 * Creates and copies a FadeTo whose end value is fixed at 0.
 */
#include "engine/actions/FadeOut.h"

namespace eng {

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>(new FadeOut(duration));
}

RefPtr<Action> FadeOut::clone() const {
    return create(duration_);
}

}  // namespace eng
