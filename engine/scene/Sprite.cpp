/*
 * Turns textures and sprite frames into nodes that draw one quad each. The file, frame-name and
 * texture factories all end in createWithSpriteFrame(), a texture being wrapped in a frame first,
 * and setSpriteFrame() then stores the frame and sizes the node. draw() fits that frame to the
 * current content size; a sprite from the plain create() has no frame and draws nothing until
 * given one.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Renderer.h"

namespace eng {

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->init()) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithSpriteFrame(frame)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    // The temporary returned by SpriteFrame's factory lives until this full expression ends, so
    // the raw pointer stays valid throughout the call.
    return texture ? createWithSpriteFrame(SpriteFrame::createWithTexture(texture).get()) : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return texture ? createWithSpriteFrame(SpriteFrame::create(texture, rect).get()) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    // A null frame is ignored by setSpriteFrame(), leaving frame_ empty, so creation fails here.
    return frame_ != nullptr;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    // Replaces any content size set earlier, so a custom stretch must be applied again after
    // changing the picture.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture) setSpriteFrame(SpriteFrame::createWithTexture(texture).get());
}

void Sprite::draw(Renderer& renderer, const Transform& world) {
    if (!frame_) return;
    const Size& original = frame_->getOriginalSize();
    const Size& content = getContentSize();
    // Both sizes are divisors below.
    if (original.width <= 0 || original.height <= 0) return;
    // A trimmed frame sits inside its untrimmed size, its centre moved by the offset; a content
    // size other than the frame's stretches the whole picture.
    const Rect& rect = frame_->getRect();
    float sx = content.width / original.width, sy = content.height / original.height;
    // With original width 100, trimmed width 60, offset 5 and content width 200, sx is 2, x is (20
    // + 5) * 2 = 50 and the quad is 120 wide.
    float x = ((original.width - rect.size.width) * 0.5f + frame_->getOffset().x) * sx;
    float y = ((original.height - rect.size.height) * 0.5f + frame_->getOffset().y) * sy;
    Rect local(x, y, rect.size.width * sx, rect.size.height * sy);
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawQuad(frame_->getTexture(), rect, world, local, color, blend_, flippedX_, flippedY_);
}

}  // namespace eng
