/*
 * Draws a string as a row of equal cells cut from one glyph sheet. A label has to pass through
 * initWithString first: it takes the sheet from the texture cache and stores the cell size, which
 * setString multiplies into the content size and draw uses to cut the sheet into columns and rows.
 * The quads are worked out from the text at each draw, so changing the string needs no rebuild.
 */
#include "engine/scene/AtlasLabel.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

RefPtr<AtlasLabel> AtlasLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                      int itemHeight, int startChar) {
    RefPtr<AtlasLabel> label(new AtlasLabel());
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) return nullptr;
    return label;
}

bool AtlasLabel::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    if (!Node::init()) return false;
    // draw divides the sheet by both sizes without testing them, so zero must be refused here.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("AtlasLabel: glyph size %dx%d of %s must be positive", itemWidth, itemHeight,
            charMapFile.c_str());
        return false;
    }
    texture_ = TextureCache::getInstance().addImage(charMapFile);
    if (!texture_) return false;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = "\x01";  // differs from any text, so setString lays out
    setString(text);
    return true;
}

void AtlasLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // Width counts bytes, not characters: a UTF-8 character of three bytes takes three cells.
    setContentSize(Size(static_cast<float>(itemWidth_ * text_.size()), static_cast<float>(itemHeight_)));
}

void AtlasLabel::draw(Renderer& renderer, const Transform& world) {
    if (!texture_) return;
    int columns = texture_->getPixelsWide() / itemWidth_;
    int rows = texture_->getPixelsHigh() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With startChar_ 48, '7' (55) gives
        // index 7; in a sheet of 5 columns that is column 2, row 1.
        int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || index >= columns * rows) continue;
        Rect source(static_cast<float>((index % columns) * itemWidth_),
                    static_cast<float>((index / columns) * itemHeight_), static_cast<float>(itemWidth_),
                    static_cast<float>(itemHeight_));
        Rect local(static_cast<float>(i * itemWidth_), 0, static_cast<float>(itemWidth_),
                   static_cast<float>(itemHeight_));
        renderer.drawQuad(texture_.get(), source, world, local, color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
}

}  // namespace eng
