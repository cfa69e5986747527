#pragma once
// Pieces that the board and activity screens opened over the main menu share: the backdrop and
// panel, their tables, the two-way tab over the panel and the exit button (PopUp has their animations and the
// menu lock).

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/ToggleMenuItem.h"

class MyTableView;
namespace eng {
class Node;
class NineSliceSprite;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace eng

class PanelParts {
public:
    // The full-window backdrop and the "box07.png" panel of that size centred at centre; the panel.
    static eng::NineSliceSprite* addPanel(eng::Node* screen, const eng::Size& size, const eng::Vec2& centre);
    // The tab of two captions (left shown first) in a menu on the panel, centred above it.
    static eng::ToggleMenuItem* addTab(eng::Node* panel, int leftCaption, int rightCaption,
                                       std::function<void()> switched);
    // A vertical table filled from the top, lower left corner at corner in the panel; shown or hidden.
    template <class Owner>
    static MyTableView* addTable(eng::Node* panel, Owner* owner, const eng::Size& size, int tag,
                                 const eng::Vec2& corner, bool shown) {
        return addTable(panel, owner, owner, size, tag, corner, shown);
    }
    static MyTableView* addTable(eng::Node* panel, eng::TableViewDataSource* rows,
                                 eng::TableViewDelegate* delegate, const eng::Size& size, int tag,
                                 const eng::Vec2& corner, bool shown);
    // The round exit button at the panel's right edge, y below the panel's bottom edge.
    static void addExit(eng::Node* panel, float y, std::function<void()> pressed);
};
