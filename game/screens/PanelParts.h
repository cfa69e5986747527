#pragma once
// Pieces that the board and activity screens opened over the main menu share: the backdrop and
// panel, the two-way tab over the panel and the exit button (PopUp has their animations and the
// menu lock).

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/ToggleMenuItem.h"

namespace eng {
class Node;
class NineSliceSprite;
}  // namespace eng

class PanelParts {
public:
    // The full-window backdrop and the "box07.png" panel of that size centred at centre; the panel.
    static eng::NineSliceSprite* addPanel(eng::Node* screen, const eng::Size& size, const eng::Vec2& centre);
    // The tab of two captions (left shown first) in a menu on the panel, centred above it.
    static eng::ToggleMenuItem* addTab(eng::Node* panel, int leftCaption, int rightCaption,
                                       std::function<void()> switched);
    // The round exit button at the panel's right edge, y below the panel's bottom edge.
    static void addExit(eng::Node* panel, float y, std::function<void()> pressed);
};
