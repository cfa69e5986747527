#include "engine/scene/MenuItem.h"

namespace eng {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    if (!item->initWithCallback(std::move(callback))) return nullptr;
    return item;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Keep this item alive through a callback that removes the whole menu.
    RefPtr<MenuItem> self(this);
    Callback callback = callback_;
    callback(this);
}

}  // namespace eng
