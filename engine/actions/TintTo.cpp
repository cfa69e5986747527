/*
 * Fades a node's colour from what it is at the start to a given one, mixing red, green and blue
 * separately.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return RefPtr<TintTo>(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // The difference is taken in float, so a channel can also fall: from 200 to 100, t = 0.25
        // gives 200 - 25 = 175.
        return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

RefPtr<Action> TintTo::clone() const {
    return create(duration_, to_);
}

}  // namespace eng
