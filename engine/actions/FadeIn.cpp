/*
 * Creates and copies a FadeTo whose end value is fixed at 255.
 */
#include "engine/actions/FadeIn.h"

namespace eng {

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>(new FadeIn(duration));
}

RefPtr<Action> FadeIn::clone() const {
    return create(duration_);
}

}  // namespace eng
