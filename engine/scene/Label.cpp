#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace eng {
namespace {

int pixelSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

// Lays a glyph surface (white, straight alpha) over dst at (x, y) in `color`, keeping dst in
// straight alpha (SDL's own blit would darken the edges of text drawn on a transparent canvas).
void blendInto(SDL_Surface* dst, SDL_Surface* glyphs, int x, int y, const Color4B& color) {
    SurfacePtr src(SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0));
    if (!src) return;
    for (int row = 0; row < src->h; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst->h) continue;
        const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + row * src->pitch;
        uint8_t* d = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int col = 0; col < src->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            float sa = s[col * 4 + 3] / 255.0f * (color.a / 255.0f);
            if (sa <= 0.0f) continue;
            uint8_t* p = d + dx * 4;
            float da = p[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            const float rgb[3] = {color.r * (s[col * 4] / 255.0f), color.g * (s[col * 4 + 1] / 255.0f),
                                  color.b * (s[col * 4 + 2] / 255.0f)};
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<uint8_t>(std::lround((rgb[k] * sa + p[k] * da * (1.0f - sa)) / oa));
            }
            p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
}

}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    RefPtr<Label> label(new Label());
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) return nullptr;
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setStringWithin(const std::string& text, float maxWidth) {
    static const std::string kEllipsis = "\u2026";
    // The same text in the same room, with nothing laid out since: the cut is already shown.
    if (maxWidth == withinWidth_ && text == withinText_) return;
    TTF_Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    const int room = static_cast<int>(maxWidth) - 2 * outlineSize_;
    if (!font || TextLayout::fittingBytes(font, text, room) == text.size()) {
        setString(text);
    } else {
        const int rest = room - TextLayout::lineWidth(font, kEllipsis);
        setString(text.substr(0, TextLayout::fittingBytes(font, text, rest)) + kEllipsis);
    }
    withinText_ = text;
    withinWidth_ = maxWidth;
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    textureDirty_ = true;
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    relayout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = height;
    relayout();
}

float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    TTF_Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

void Label::setLineBreakWithoutSpace(bool breakAnywhere) {
    breakAnywhere_ = breakAnywhere;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    textureDirty_ = true;
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    textureDirty_ = true;
    outlineSize_ = std::max(0, size);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    shadow_ = true;
    shadowColor_ = color;
    textureDirty_ = true;
    shadowOffset_ = offset;
    relayout();
}

void Label::disableEffects() {
    outlineSize_ = 0;
    shadow_ = false;
    textureDirty_ = true;
    relayout();
}

void Label::relayout() {
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    LayoutInputs inputs{text_,        fontFile_,      fontSize_, wrap, lineHeight_,
                        outlineSize_, breakAnywhere_, shadow_,   true, dimensions_};
    if (inputs == laidOut_) return;
    laidOut_ = std::move(inputs);
    withinWidth_ = -1.0f;
    textureDirty_ = true;
    lines_.clear();
    lineWidths_.clear();
    textWidth_ = textHeight_ = 0;
    TTF_Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    if (font && !text_.empty()) {
        // A wrap width narrower than the outline still wraps (one character a line).
        int limit = wrap > 0 ? std::max(1, static_cast<int>(wrap) - 2 * outlineSize_) : 0;
        lines_ = TextLayout::breakLines(font, text_, limit, breakAnywhere_);
        for (const std::string& line : lines_) {
            int w = TextLayout::lineWidth(font, line) + 2 * outlineSize_;
            lineWidths_.push_back(w);
            textWidth_ = std::max(textWidth_, w);
        }
        int skip = static_cast<int>(std::lround(getLineHeight()));
        textHeight_ = TTF_FontHeight(font) + 2 * outlineSize_ + skip * static_cast<int>(lines_.size() - 1);
    }
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : static_cast<float>(textWidth_),
                        dimensions_.height > 0 ? dimensions_.height : static_cast<float>(textHeight_)));
}

RefPtr<Texture2D> Label::rasterisePiece(int top, int rows, int width) const {
    TTF_Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    if (!font) return nullptr;
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, rows, 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) return nullptr;
    SDL_FillRect(canvas.get(), nullptr, 0);
    const int contentWidth = static_cast<int>(std::ceil(getContentSize().width));
    const int height = static_cast<int>(std::ceil(getContentSize().height));
    const int skip = static_cast<int>(std::lround(getLineHeight()));
    int blockTop = 0;  // the text block's top inside the whole canvas
    if (vAlign_ == TextVAlignment::CENTER) blockTop = (height - textHeight_) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) blockTop = height - textHeight_;
    // Only the lines that reach into this piece: a line's glyphs, outline and shadow stay within
    // `reach` rows of its top.
    const int reach =
        TTF_FontHeight(font) + 2 * outlineSize_ + static_cast<int>(std::fabs(shadowOffset_.height)) + 1;
    size_t first = 0, last = lines_.size();
    if (skip > 0) {
        first = static_cast<size_t>(std::max(0, (top - blockTop - reach) / skip));
        last = std::min(last, static_cast<size_t>(std::max(0, (top + rows - blockTop + reach) / skip + 1)));
    }
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = first; i < last; ++i) {
        if (lines_[i].empty()) continue;
        int x = 0;
        if (hAlign_ == TextHAlignment::CENTER) x = (contentWidth - lineWidths_[i]) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) x = contentWidth - lineWidths_[i];
        const int y = blockTop + static_cast<int>(i) * skip - top;
        // A line wider than the piece is rasterised only as far as the piece reaches.
        std::string cut;
        const std::string* shown = &lines_[i];
        if (lineWidths_[i] > width) {
            x = 0;
            cut = lines_[i].substr(0, TextLayout::fittingBytes(font, lines_[i], width));
            shown = &cut;
        }
        if (shown->empty()) continue;
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, shown->c_str(), white));
        if (!glyphs) continue;
        if (shadow_) {
            blendInto(canvas.get(), glyphs.get(), x + outlineSize_ + static_cast<int>(shadowOffset_.width),
                      y + outlineSize_ - static_cast<int>(shadowOffset_.height), shadowColor_);
        }
        if (outlineSize_ > 0) {
            TTF_SetFontOutline(font, outlineSize_);
            SurfacePtr outline(TTF_RenderUTF8_Blended(font, shown->c_str(), white));
            TTF_SetFontOutline(font, 0);
            if (outline) blendInto(canvas.get(), outline.get(), x, y, outlineColor_);
        }
        blendInto(canvas.get(), glyphs.get(), x + outlineSize_, y + outlineSize_, textColor_);
    }
    return Texture2D::createWithSurface(std::move(canvas));
}

void Label::draw(Renderer& renderer, const Transform& world) {
    const Size& size = getContentSize();
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (lines_.empty() || width <= 0 || height <= 0) return;
    const int limit = renderer.getMaxTextureSize();
    const int pieceRows = limit > 0 ? std::min(kPieceRows, limit) : kPieceRows;
    const int pieceWidth = std::min(width, limit > 0 ? std::min(kMaxPieceWidth, limit) : kMaxPieceWidth);
    const size_t count = static_cast<size_t>((height + pieceRows - 1) / pieceRows);
    if (textureDirty_ || pieceRows != pieceRows_ || pieces_.size() != count) {
        pieces_.assign(count, nullptr);
        pieceRows_ = pieceRows;
        textureDirty_ = false;
    }
    // Canvas rows to content units (the canvas is the content size rounded up).
    const float unitsPerRow = size.height / static_cast<float>(height);
    const float shownWidth =
        pieceWidth == width ? size.width : pieceWidth * size.width / static_cast<float>(width);
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (size_t k = 0; k < count; ++k) {
        const int top = static_cast<int>(k) * pieceRows;
        const int rows = std::min(pieceRows, height - top);
        // The first and last pieces end exactly on the content's edges.
        const float maxY = top == 0 ? size.height : size.height - static_cast<float>(top) * unitsPerRow;
        const float minY =
            top + rows == height ? 0.0f : size.height - static_cast<float>(top + rows) * unitsPerRow;
        const Rect local(0, minY, shownWidth, maxY - minY);
        if (!renderer.isOnScreen(world, local)) {
            // A one-piece label keeps its picture; a long text keeps only what shows.
            if (count > 1) pieces_[k].reset();
            continue;
        }
        if (!pieces_[k]) pieces_[k] = rasterisePiece(top, rows, pieceWidth);
        Texture2D* piece = pieces_[k].get();
        if (!piece) continue;
        renderer.drawQuad(piece,
                          Rect(0, 0, static_cast<float>(piece->getPixelsWide()),
                               static_cast<float>(piece->getPixelsHigh())),
                          world, local, color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
}

size_t Label::getRasterisedPieceCount() const {
    size_t count = 0;
    for (const auto& piece : pieces_) count += piece != nullptr;
    return count;
}

std::string Label::getDumpText() const {
    if (!dumpMasked_) return text_;
    std::string masked;
    for (unsigned char c : text_) {
        if ((c & 0xC0) != 0x80) masked += '*';  // one per UTF-8 lead byte
    }
    return masked;
}

}  // namespace eng
