/*
 * Cuts a sprite frame into a three by three grid and draws the pieces as separate quads fitted to
 * the content size. The factories lead to initWithSpriteFrame, which sets default insets that
 * setCapInsets may then replace. draw() works the grid out anew from the current size and insets,
 * so a resize needs no rebuilding.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Touching edges count as inside, so a piece that exactly fills the cover is contained.
bool contains(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

}  // namespace

RefPtr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                                   const Rect& capInsets) {
    RefPtr<NineSliceSprite> sprite = createWithSpriteFrameName(frameName);
    // The insets are clamped to the frame's size, so they can be set only once the sprite has its
    // frame.
    if (sprite) sprite->setCapInsets(capInsets);
    return sprite;
}

RefPtr<NineSliceSprite> NineSliceSprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    // The temporary RefPtr lives to the end of the full expression, long enough for the sprite to
    // take its own reference in frame_.
    return texture ? createWithSpriteFrame(SpriteFrame::createWithTexture(texture, file).get()) : nullptr;
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    RefPtr<NineSliceSprite> sprite(new NineSliceSprite());
    if (!sprite->initWithSpriteFrame(frame)) return nullptr;
    return sprite;
}

bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Node::init() || !frame) return false;
    frame_ = frame;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const Size& size = frame->getRect().size;
    // A frame of 30 by 60 gets the centre (10, 20) with size 10 by 20.
    capInsets_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    setContentSize(frame->getOriginalSize());
    return true;
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) {
    if (!frame_) return;
    const Size& size = frame_->getRect().size;
    // Keep the centre inside the picture, whatever the caller passed.
    float x = std::clamp(capInsets.getMinX(), 0.0f, size.width);
    float y = std::clamp(capInsets.getMinY(), 0.0f, size.height);
    // The size is limited by what the clamped origin leaves: in a frame 30 wide, x 20 and width 25
    // give width 10, so the centre ends at the frame's edge.
    capInsets_ = Rect(x, y, std::clamp(capInsets.size.width, 0.0f, size.width - x),
                      std::clamp(capInsets.size.height, 0.0f, size.height - y));
}

bool NineSliceSprite::coverBox(Rect& box) const {
    if (!cover_ || !cover_->isVisible() || !cover_->getParent()) return false;
    const Transform toWorld = cover_->getNodeToWorldTransform();
    // For a turned cover applyToRect would give a box larger than the cover itself, and pieces
    // showing past its corners would be dropped.
    if (toWorld.b != 0.0f || toWorld.c != 0.0f) return false;
    box = toWorld.applyToRect(Rect(Vec2::ZERO, cover_->getContentSize()));
    return true;
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& world) {
    if (!frame_) return;
    const Rect& frameRect = frame_->getRect();
    const Size& content = getContentSize();
    // Source columns/rows in texture pixels (top-left origin) and target columns/rows in node
    // space (bottom-left origin). Corners shrink together when the content is smaller than them.
    float srcX[4] = {frameRect.getMinX(), frameRect.getMinX() + capInsets_.getMinX(),
                     frameRect.getMinX() + capInsets_.getMaxX(), frameRect.getMaxX()};
    float srcY[4] = {frameRect.getMinY(), frameRect.getMinY() + capInsets_.getMinY(),
                     frameRect.getMinY() + capInsets_.getMaxY(), frameRect.getMaxY()};
    float left = srcX[1] - srcX[0], right = srcX[3] - srcX[2];
    float top = srcY[1] - srcY[0], bottom = srcY[3] - srcY[2];
    // With left and right 10 each and a content width of 15, fx is 0.75: the corners become 7.5
    // wide and the middle column gets no width. The sum is tested against 0 to keep the division
    // valid.
    float fx = left + right > content.width && left + right > 0 ? content.width / (left + right) : 1.0f;
    float fy = top + bottom > content.height && top + bottom > 0 ? content.height / (top + bottom) : 1.0f;
    float dstX[4] = {0, left * fx, content.width - right * fx, content.width};
    float dstY[4] = {content.height, content.height - top * fy, bottom * fy, 0};  // top row first
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    Rect covered;
    // The cover test compares upright boxes, so this sprite must be unturned as well.
    const bool hasCover = world.b == 0.0f && world.c == 0.0f && coverBox(covered);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            // dstY falls from row to row, so a row's lower edge is the next entry: with height 100
            // and top 10, row 0 starts at 90 and is 10 high.
            Rect dst(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]);
            // Insets at the frame's edge or a squeezed middle leave pieces without area.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0)
                continue;
            if (hasCover && contains(covered, world.applyToRect(dst))) continue;
            renderer.drawQuad(frame_->getTexture(), src, world, dst, color, blend_);
        }
    }
}

}  // namespace eng
