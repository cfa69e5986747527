#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace eng {
namespace {

uint32_t decodeAt(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = TextLayout::sequenceLength(c);
    if (n == 1 || i + n > s.size()) return c;
    uint32_t cp = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return cp;
}

// CJK ideographs, kana, hangul, full-width forms and CJK punctuation.
bool isCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Marks that close what came before (full stops, commas, closing brackets and quotes): a line
// never starts with one.
bool isClosing(uint32_t cp) {
    static const char32_t kMarks[] = U"，。！？、；：．）］｝」』】〕〉》〗〙〛〞〟”’…‥～％｡､｣,.!?;:)]}%";
    return cp != 0 && std::char_traits<char32_t>::find(kMarks, std::size(kMarks) - 1, cp) != nullptr;
}

// Marks that open what follows: a line never ends with one.
bool isOpening(uint32_t cp) {
    static const char32_t kMarks[] = U"（［｛「『【〔〈《〖〘〚〝“‘｢([{";
    return cp != 0 && std::char_traits<char32_t>::find(kMarks, std::size(kMarks) - 1, cp) != nullptr;
}

// Byte offsets where each character starts, plus the end.
std::vector<size_t> characterStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += TextLayout::sequenceLength(static_cast<unsigned char>(s[i]))) {
        starts.push_back(i);
    }
    starts.push_back(s.size());
    return starts;
}

// How many characters of para, from character `first` on, fit in maxWidth (at least one).
// SDL_ttf measures (and shapes) all the text it is given, so it gets a window a little longer than
// the last line instead of the whole rest: the window doubles while it fits whole, which keeps
// breaking linear in the text's length.
size_t fittingCharacters(TTF_Font* font, const std::string& para, const std::vector<size_t>& starts,
                         size_t first, int maxWidth, size_t* window) {
    const size_t chars = starts.size() - 1;
    while (true) {
        const size_t last = std::min(chars, first + *window);
        const std::string piece = para.substr(starts[first], starts[last] - starts[first]);
        int extent = 0, fit = 0;
        if (TTF_MeasureUTF8(font, piece.c_str(), maxWidth, &extent, &fit) != 0) return chars - first;
        size_t fitting = static_cast<size_t>(std::max(fit, 1));
        // The window's last character is left out of the verdict: shaping may join it with the next.
        if (last == chars || fitting + 1 < last - first) {
            fitting = std::min(fitting, chars - first);
            // Measuring sums advances; the line drawn alone may reach a pixel further (the last
            // glyph's overhang): one character less then.
            while (fitting > 1 && TextLayout::lineWidth(font, para.substr(starts[first], starts[first + fitting] -
                                                                                          starts[first])) > maxWidth)
                --fitting;
            return fitting;
        }
        *window *= 2;
    }
}

// Moves a break back while it would start the next line with a closing mark or end this one
// with an opening mark, to the nearest place a line may end, else inside the word before the
// mark (a line keeps one character at least; a run of marks too long for the line breaks where
// it fell). Looks at most one line back, so breaking stays linear.
size_t settleBreak(const std::string& para, const std::vector<size_t>& starts, size_t first, size_t end,
                   bool breakAnywhere) {
    auto markFree = [&](size_t b) {
        return !isClosing(decodeAt(para, starts[b])) && !isOpening(decodeAt(para, starts[b - 1]));
    };
    for (size_t b = end; b > first; --b) {
        const uint32_t before = decodeAt(para, starts[b - 1]), after = decodeAt(para, starts[b]);
        const bool allowed =
            breakAnywhere || after == ' ' || before == ' ' || isCjk(before) || isCjk(after);
        if (allowed && markFree(b)) return b;
    }
    // A word that fills the line up to a mark ("score+10，"): better cut inside the word.
    for (size_t b = end; b > first; --b)
        if (markFree(b)) return b;
    return end;
}

void breakParagraph(TTF_Font* font, const std::string& para, int maxWidth, bool breakAnywhere,
                    std::vector<std::string>* out) {
    std::vector<size_t> starts = characterStarts(para);
    size_t chars = starts.size() - 1;
    size_t first = 0;    // index of the line's first character
    size_t window = 64;  // characters handed to the font at once
    while (first < chars) {
        const size_t fit = fittingCharacters(font, para, starts, first, maxWidth, &window);
        window = 2 * fit + 16;
        size_t end = first + fit;
        if (end >= chars) {
            out->push_back(para.substr(starts[first]));
            return;
        }
        if (!breakAnywhere) {
            // Walk back to the last place a line may end: after a space or beside a CJK character.
            for (size_t b = end; b > first; --b) {
                uint32_t before = decodeAt(para, starts[b - 1]), after = decodeAt(para, starts[b]);
                if (after == ' ' || before == ' ' || isCjk(before) || isCjk(after)) {
                    end = b;
                    break;
                }
            }
        }
        end = settleBreak(para, starts, first, end, breakAnywhere);
        std::string line = para.substr(starts[first], starts[end] - starts[first]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out->push_back(line);
        first = end;
        while (first < chars && para[starts[first]] == ' ') ++first;  // spaces do not start a line
    }
}

}  // namespace

size_t TextLayout::sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

int TextLayout::lineSkip(TTF_Font* font) {
    return TTF_FontLineSkip(font);
}

int TextLayout::fontHeight(TTF_Font* font) {
    return TTF_FontHeight(font);
}

int TextLayout::lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

size_t TextLayout::fittingBytes(TTF_Font* font, const std::string& line, int maxWidth) {
    if (!font || line.empty() || maxWidth <= 0) return 0;
    const std::vector<size_t> starts = characterStarts(line);
    size_t window = 64;
    size_t fit = fittingCharacters(font, line, starts, 0, maxWidth, &window);
    // fittingCharacters gives at least one character; a first character too wide gives none here.
    if (fit == 1 && lineWidth(font, line.substr(0, starts[1])) > maxWidth) fit = 0;
    return starts[fit];
}

std::string TextLayout::cutToCharacters(const std::string& text, size_t maxCharacters) {
    size_t characters = 0, cut = 0;  // cut: where the first maxCharacters - 1 characters end
    for (size_t i = 0; i < text.size(); i += sequenceLength(static_cast<unsigned char>(text[i]))) {
        if (++characters == maxCharacters) cut = i;
        if (characters > maxCharacters) return text.substr(0, cut) + "\u2026";
    }
    return text;
}

std::vector<std::string> TextLayout::breakLines(TTF_Font* font, const std::string& text, int maxWidth,
                                                bool breakAnywhere) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t newline = text.find('\n', start);
        std::string para =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!font || maxWidth <= 0 || para.empty()) {
            lines.push_back(para);
        } else {
            breakParagraph(font, para, maxWidth, breakAnywhere, &lines);
        }
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace eng
