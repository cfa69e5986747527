#pragma once
// Breaks UTF-8 text into lines no wider than a limit: at spaces, between any two characters
// next to a CJK character (Chinese has no spaces), or anywhere when asked to; closing punctuation
// ("，" "。" "）" ...) never starts a line and opening punctuation never ends one.

#include <string>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace eng {

class TextLayout {
public:
    // maxWidth <= 0: only the text's own newlines break it. A word wider than the limit is cut.
    static std::vector<std::string> breakLines(TTF_Font* font, const std::string& text, int maxWidth,
                                               bool breakAnywhere);
    // The distance from one line's top to the next, and the height of one line, in pixels.
    static int lineSkip(TTF_Font* font);
    static int fontHeight(TTF_Font* font);
    // Width in pixels of one line.
    static int lineWidth(TTF_Font* font, const std::string& line);
    // Bytes of line's longest start (whole characters) no wider than maxWidth; measures only a
    // little more than that start, however long the line.
    static size_t fittingBytes(TTF_Font* font, const std::string& line, int maxWidth);
    // text when it has at most maxCharacters characters; otherwise its first maxCharacters - 1
    // and "…" (so a cut text has maxCharacters too).
    static std::string cutToCharacters(const std::string& text, size_t maxCharacters);
    // Byte length of the UTF-8 sequence that starts with `lead` (1 for malformed bytes).
    static size_t sequenceLength(unsigned char lead);
};

}  // namespace eng
