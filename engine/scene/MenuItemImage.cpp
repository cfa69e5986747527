/*
 * Turns picture names into sprites and hands them to initWithNormalSprite, which decides whether
 * the item can exist.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

RefPtr<Node> pictureNamed(const std::string& name) {
    // An empty name gives null, which leaves a selected or disabled picture out; for the normal
    // picture the same null makes create() fail.
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    return Sprite::create(name);
}

}  // namespace

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            const std::string& disabledImage, Callback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    // The item makes the pictures its children, so the temporary pointers may go after this call.
    if (!item->initWithNormalSprite(pictureNamed(normalImage), pictureNamed(selectedImage),
                                    pictureNamed(disabledImage), std::move(callback))) {
        return nullptr;
    }
    return item;
}

}  // namespace eng
