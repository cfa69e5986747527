/*
 * Blends linearly from the opacity found at the start to the requested one.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a repeated fade begins from the current opacity.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Rounded to nearest, since the cast alone would cut the fraction off.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

RefPtr<Action> FadeTo::clone() const {
    return create(duration_, to_);
}

}  // namespace eng
