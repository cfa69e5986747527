/*
 * Lays out UTF-8 text into lines and draws it as textures that are made only when needed. Setters
 * store a value; those that can change the lines or the size go through relayout, which rebuilds
 * the lines and the content size, while colour and alignment changes only set textureDirty_. The
 * next draw then drops the old pieces and calls rasterisePiece for each visible piece it has no
 * picture of. Rasterising relies on the lines, widths and text height of the last relayout, so a
 * field that feeds them must be followed by that call.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace eng {
namespace {

int pixelSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    RefPtr<Label> label(new Label());
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) return nullptr;
    return label;
}

// The layout runs last, once every input is stored. A font that can't be loaded still returns
// true: the label then simply has no lines.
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
    Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    // The outline takes its size on both sides, as in relayout: maxWidth 100.7 with outline 2
    // leaves 96 pixels for glyphs.
    const int room = static_cast<int>(maxWidth) - 2 * outlineSize_;
    if (!font || TextLayout::fittingBytes(font, text, room) == text.size()) {
        setString(text);
    } else {
        // The ellipsis is paid for first: with room 96 and an ellipsis 12 wide, the text may fill
        // 84.
        const int rest = room - TextLayout::lineWidth(font, kEllipsis);
        setString(text.substr(0, TextLayout::fittingBytes(font, text, rest)) + kEllipsis);
    }
    // Stored after setString, because the layout it triggers resets withinWidth_ to -1. Stored
    // before it, the pair would be lost and the same call would measure again.
    withinText_ = text;
    withinWidth_ = maxWidth;
}

// The colour is baked into the pieces' pixels but moves nothing, so they are redrawn without a new
// layout.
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

// A height of zero or less falls back to the font's own line skip, and to 0 when there is no font.
float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    return font ? static_cast<float>(TextLayout::lineSkip(font)) : 0.0f;
}

void Label::setLineBreakWithoutSpace(bool breakAnywhere) {
    breakAnywhere_ = breakAnywhere;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

// Alignment only shifts lines inside the canvas; sizes and line breaks stay, so relayout isn't
// needed.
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
    // Set here because relayout doesn't compare colours: with the size unchanged it returns early
    // and the new colour would not show.
    textureDirty_ = true;
    outlineSize_ = std::max(0, size);
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    shadow_ = true;
    shadowColor_ = color;
    // Neither the shadow's colour nor its offset is among the layout inputs, so changing them on a
    // label that already has a shadow depends on this flag.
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
    // A fixed box width takes precedence over the maximum line width.
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    // The literal true fills `done`, which is false in a fresh laidOut_. The first layout
    // therefore always runs, even for an empty text.
    LayoutInputs inputs{text_,        fontFile_,      fontSize_, wrap, lineHeight_,
                        outlineSize_, breakAnywhere_, shadow_,   true, dimensions_};
    if (inputs == laidOut_) return;
    laidOut_ = std::move(inputs);
    // The font size or outline may have changed, so the cut remembered by setStringWithin no
    // longer counts as measured.
    withinWidth_ = -1.0f;
    textureDirty_ = true;
    lines_.clear();
    lineWidths_.clear();
    textWidth_ = textHeight_ = 0;
    Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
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
        // The first line takes the full font height and each further line adds one skip: font
        // height 30, outline 2, skip 36 and three lines give 34 + 72 = 106.
        textHeight_ = TextLayout::fontHeight(font) + 2 * outlineSize_ + skip * static_cast<int>(lines_.size() - 1);
    }
    // Each axis is fixed by a positive dimension and otherwise measured: Size(200, 0) is 200 wide
    // and as tall as the text.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : static_cast<float>(textWidth_),
                        dimensions_.height > 0 ? dimensions_.height : static_cast<float>(textHeight_)));
}

// Draws one piece into its own canvas, with rows counted downwards from the top of the content.
// Returns null without a font or a valid canvas.
RefPtr<Texture2D> Label::rasterisePiece(int top, int rows, int width) const {
    Font* font = FontCache::getInstance().getFont(fontFile_, pixelSize(fontSize_));
    if (!font) return nullptr;
    Canvas canvas(width, rows);
    if (!canvas.isValid()) return nullptr;
    const int contentWidth = static_cast<int>(std::ceil(getContentSize().width));
    const int height = static_cast<int>(std::ceil(getContentSize().height));
    const int skip = static_cast<int>(std::lround(getLineHeight()));
    int blockTop = 0;  // the text block's top inside the whole canvas
    // With content 100 high and text 40 high, CENTER starts at row 30 and BOTTOM at 60. Text
    // taller than its box gives a negative start.
    if (vAlign_ == TextVAlignment::CENTER) blockTop = (height - textHeight_) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) blockTop = height - textHeight_;
    // Only the lines that reach into this piece: a line's glyphs, outline and shadow stay within
    // `reach` rows of its top.
    const int reach =
        TextLayout::fontHeight(font) + 2 * outlineSize_ + static_cast<int>(std::fabs(shadowOffset_.height)) + 1;
    size_t first = 0, last = lines_.size();
    // A zero skip would divide by zero, so then all lines are tried.
    if (skip > 0) {
        first = static_cast<size_t>(std::max(0, (top - blockTop - reach) / skip));
        last = std::min(last, static_cast<size_t>(std::max(0, (top + rows - blockTop + reach) / skip + 1)));
    }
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
        const Canvas glyphs = Canvas::ofText(font, *shown);
        if (!glyphs.isValid()) continue;
        // Painted back to front: shadow, outline, glyphs. Canvas rows grow downwards while the
        // offset's height grows upwards, hence the minus: Size(2, -2) falls two columns right and
        // two rows down.
        if (shadow_) {
            canvas.blendGlyphs(glyphs, x + outlineSize_ + static_cast<int>(shadowOffset_.width),
                               y + outlineSize_ - static_cast<int>(shadowOffset_.height), shadowColor_);
        }
        if (outlineSize_ > 0) canvas.blendGlyphs(Canvas::ofText(font, *shown, outlineSize_), x, y, outlineColor_);
        canvas.blendGlyphs(glyphs, x + outlineSize_, y + outlineSize_, textColor_);
    }
    return canvas.toTexture();
}

void Label::draw(Renderer& renderer, const Transform& world) {
    const Size& size = getContentSize();
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (lines_.empty() || width <= 0 || height <= 0) return;
    const int limit = renderer.getMaxTextureSize();
    const int pieceRows = limit > 0 ? std::min(kPieceRows, limit) : kPieceRows;
    const int pieceWidth = std::min(width, limit > 0 ? std::min(kMaxPieceWidth, limit) : kMaxPieceWidth);
    // Rounded up: 5000 rows in pieces of 2048 make 3, the last with 904 rows.
    const size_t count = static_cast<size_t>((height + pieceRows - 1) / pieceRows);
    // A changed piece height or count moves the piece boundaries, so no old picture can be kept.
    if (textureDirty_ || pieceRows != pieceRows_ || pieces_.size() != count) {
        pieces_.assign(count, nullptr);
        pieceRows_ = pieceRows;
        textureDirty_ = false;
    }
    // Canvas rows to content units (the canvas is the content size rounded up).
    const float unitsPerRow = size.height / static_cast<float>(height);
    const float shownWidth =
        pieceWidth == width ? size.width : pieceWidth * size.width / static_cast<float>(width);
    // The node's tint and opacity are applied while drawing, so fading a label rasterises nothing.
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
        // A piece that could not be made stays null and is tried again at the next draw.
        if (!pieces_[k]) pieces_[k] = rasterisePiece(top, rows, pieceWidth);
        Texture2D* piece = pieces_[k].get();
        if (!piece) continue;
        // Text shown at its own size is sampled texel for pixel: as sharp, and cheaper to fill.
        renderer.drawQuad(piece,
                          Rect(0, 0, static_cast<float>(piece->getPixelsWide()),
                               static_cast<float>(piece->getPixelsHigh())),
                          world, local, color, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, false,
                          Renderer::Sampling::EXACT);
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
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" gives
        // one '*'.
        if ((c & 0xC0) != 0x80) masked += '*';  // one per UTF-8 lead byte
    }
    return masked;
}

}  // namespace eng
