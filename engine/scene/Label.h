#pragma once
// Text in a TrueType font (UTF-8): size, colour, alignment, optional wrap width and line height.
// Chinese text wraps between any two characters; Latin text at spaces unless told otherwise.
// The text is measured when it changes and rasterised only when it is drawn, in pieces of at most
// kPieceRows rows: a long text keeps only the pieces on screen, and no piece passes the renderer's
// texture limit.

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // dimensions: a fixed box (width wraps the text; height 0 = as tall as the text).
    // A missing font gives an empty label (logged once per font), never null.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    // One line at most maxWidth wide: text when it fits, else its longest start that fits and "…".
    // Measures little more than what is shown, however long text is.
    void setStringWithin(const std::string& text, float maxWidth);
    const std::string& getString() const { return text_; }
    // The glyphs' own colour; the node colour (setColor) tints on top of it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // 0: no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Distance between baselines; 0: the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineBreakWithoutSpace(bool breakAnywhere);
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign = TextVAlignment::TOP);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }
    void setSystemFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void enableOutline(const Color4B& color, int size);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void disableEffects();
    // The broken lines as laid out now.
    const std::vector<std::string>& getLines() const { return lines_; }

    // Rows of one rasterised piece of the text (fewer when the renderer's texture limit is lower).
    static constexpr int kPieceRows = 2048;
    // Widest piece; a line past it is shown up to it (callers cut one-line texts that long).
    static constexpr int kMaxPieceWidth = 4096;

    void draw(Renderer& renderer, const Transform& world) override;
    // Pieces rasterised now (for tests: a long text keeps only those it last drew).
    size_t getRasterisedPieceCount() const;
    // Personal data (an identity number being typed) is drawn but dumped as one '*' a character.
    void setDumpMasked(bool masked) { dumpMasked_ = masked; }
    std::string getDumpText() const override;

protected:
    Label() = default;

private:
    void relayout();
    // The canvas rows [top, top + rows) of the text, width columns wide.
    RefPtr<Texture2D> rasterisePiece(int top, int rows, int width) const;

    std::string text_;
    bool dumpMasked_ = false;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    float maxLineWidth_ = 0.0f;
    float lineHeight_ = 0.0f;
    bool breakAnywhere_ = false;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    Color4B shadowColor_;
    Size shadowOffset_;
    bool shadow_ = false;

    // What the lines were last laid out from: a setter that changes none of it lays out nothing.
    struct LayoutInputs {
        std::string text, fontFile;
        float fontSize = 0, wrap = 0, lineHeight = 0;
        int outlineSize = 0;
        bool breakAnywhere = false, shadow = false, done = false;
        Size dimensions;
        bool operator==(const LayoutInputs& o) const {
            return done == o.done && text == o.text && fontFile == o.fontFile && fontSize == o.fontSize &&
                   wrap == o.wrap && lineHeight == o.lineHeight && outlineSize == o.outlineSize &&
                   breakAnywhere == o.breakAnywhere && shadow == o.shadow && dimensions.width == o.dimensions.width &&
                   dimensions.height == o.dimensions.height;
        }
    };
    LayoutInputs laidOut_;
    // The last setStringWithin call (until the next layout), so that the same text in the same
    // room is not measured again.
    std::string withinText_;
    float withinWidth_ = -1.0f;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int textWidth_ = 0;
    int textHeight_ = 0;
    std::vector<RefPtr<Texture2D>> pieces_;  // from the top; null where not rasterised
    int pieceRows_ = 0;                      // rows of each piece in pieces_
    bool textureDirty_ = true;
};

}  // namespace eng
