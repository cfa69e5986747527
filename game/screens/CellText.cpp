// CellText: cutting outside texts to a number of characters, a width or a number of lines.

#include "game/screens/CellText.h"

#include <functional>
#include <vector>

#include "engine/scene/Label.h"

namespace {

// The text as whole characters: each piece is one well-formed UTF-8 sequence (or a stand-in).
std::vector<std::string> characters(const std::string& text, size_t limit) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (!valid) {
            out.emplace_back("?");
            ++i;
            continue;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            out.emplace_back(" ");
        } else {
            out.push_back(text.substr(i, length));
        }
        i += length;
    }
    // One more than the limit tells the caller that something was left out.
    if (i < text.size()) out.emplace_back();
    return out;
}

std::string join(const std::vector<std::string>& pieces, size_t count) {
    std::string out;
    for (size_t k = 0; k < count && k < pieces.size(); ++k) out += pieces[k];
    return out;
}

// The longest start of the label's text (plus "…") that `fits`, found by halving.
void shorten(eng::Label* label, const std::function<bool()>& fits) {
    if (!label || fits()) return;
    const std::vector<std::string> pieces = characters(label->getString(), label->getString().size());
    size_t low = 0, high = pieces.size();  // low always fits (an ellipsis alone is accepted)
    while (low + 1 < high) {
        const size_t middle = (low + high) / 2;
        label->setString(join(pieces, middle) + CellText::kEllipsis);
        if (fits()) {
            low = middle;
        } else {
            high = middle;
        }
    }
    label->setString(join(pieces, low) + CellText::kEllipsis);
}

}  // namespace

std::string CellText::clip(const std::string& text, size_t maxChars) {
    std::vector<std::string> pieces = characters(text, maxChars);
    if (pieces.size() > maxChars) {
        pieces.pop_back();
        return join(pieces, pieces.size()) + kEllipsis;
    }
    return join(pieces, pieces.size());
}

void CellText::fitWidth(eng::Label* label, float width) {
    shorten(label, [label, width] { return label->getContentSize().width <= width; });
}

void CellText::fitLines(eng::Label* label, size_t maxLines) {
    shorten(label, [label, maxLines] { return label->getLines().size() <= maxLines; });
}
