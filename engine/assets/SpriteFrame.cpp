/*
 * Builds frames from a texture and a rectangle; without a texture both factories return null.
 */
#include "engine/assets/SpriteFrame.h"

namespace eng {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rect, const std::string& name,
                                        Vec2 offset, Size originalSize) {
    if (!texture) return nullptr;
    RefPtr<SpriteFrame> frame(new SpriteFrame());
    frame->texture_ = std::move(texture);
    frame->rect_ = rect;
    frame->name_ = name;
    frame->offset_ = offset;
    // An original size with a zero or negative side counts as not given, and the frame is treated
    // as untrimmed.
    frame->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return frame;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefPtr<Texture2D> texture, const std::string& name) {
    if (!texture) return nullptr;
    // The size must be read before the texture is moved from below.
    Rect whole(Vec2::ZERO, texture->getContentSize());
    return create(std::move(texture), whole, name);
}

}  // namespace eng
