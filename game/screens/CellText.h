#pragma once
// Texts from the game service shown in table cells (player names, activity and notice texts):
// any length, any script, possibly broken UTF-8. They are cut to fit their cell, with "…"
// where something was left out.

#include <cstddef>
#include <string>

#include "engine/base/Types.h"

namespace eng {
class Label;
}

class CellText {
public:
    // At most maxChars characters; control characters become spaces, bytes that are no UTF-8
    // become '?'. "…" ends a text that was cut.
    static std::string clip(const std::string& text, size_t maxChars);
    // Shortens the label's text until it is at most width wide (one-line texts).
    static void fitWidth(eng::Label* label, float width);
    // Shortens the label's text until it takes at most maxLines lines.
    static void fitLines(eng::Label* label, size_t maxLines);

    static constexpr const char* kEllipsis = "\xE2\x80\xA6";
    // The look of the service's texts in every table cell.
    static constexpr const char* kFont = "fonts/SIMHEI.TTF";
    static constexpr eng::Color3B kColour{150, 150, 150};
};
