#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<Blink> Blink::create(float duration, int blinks) {
    return RefPtr<Blink>(new Blink(duration, blinks));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Each blink: hidden for the first half of its slice, shown for the second.
    float slice = 1.0f / static_cast<float>(blinks_);
    float within = std::fmod(t, slice);
    target_->setVisible(within > slice / 2.0f);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

RefPtr<Action> Blink::clone() const {
    return create(duration_, blinks_);
}

}  // namespace eng
