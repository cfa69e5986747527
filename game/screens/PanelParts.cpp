// PanelParts: backdrop and panel, tables, tab and exit button of the screens opened over the main menu.

#include "game/screens/PanelParts.h"

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyTableView.h"
#include "game/screens/Modal.h"
#include "game/screens/PopUp.h"

namespace {

const eng::Size kTabHalf(277, 88);
constexpr int kTabFontSize = 36;
const eng::Color3B kShownText = eng::Color3B::BLACK;
const eng::Color3B kHiddenText(150, 150, 150);

// One half of a tab face; shown picks black text over grey, while the frame and any rotation come
// from the caller.
MyButton::ButtonText tabHalf(const char* frame, int caption, bool shown, float rotation = 0.0f) {
    return MyButton::ButtonText{
        frame, kTabHalf, Global::readXml(caption), kTabFontSize, shown ? kShownText : kHiddenText, rotation};
}

// The menu sits at the panel's origin, so an item keeps the position it was given in panel
// coordinates. Order 1 draws it above the tables, which are added at the default order.
void addInMenu(eng::Node* panel, const eng::RefPtr<eng::MenuItem>& item) {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    panel->addChild(menu, 1);
}

}  // namespace

// The backdrop goes in first so that the panel is drawn over it. A null return still leaves the
// backdrop on screen. The screen owns the panel, so the pointer is valid only while the panel
// stays in the scene.
eng::NineSliceSprite* PanelParts::addPanel(eng::Node* screen, const eng::Size& size,
                                           const eng::Vec2& centre) {
    Modal::addBackdrop(screen);
    auto panel = eng::NineSliceSprite::createWithSpriteFrameName("box07.png");
    if (!panel) return nullptr;
    panel->setContentSize(size);
    panel->setPosition(centre);
    screen->addChild(panel);
    return panel.get();
}

// Both faces keep the captions in the same places; the switch moves the "box05.png" frame and the
// black text from the left half to the right, where the frame is turned by 180 degrees.
eng::ToggleMenuItem* PanelParts::addTab(eng::Node* panel, int leftCaption, int rightCaption,
                                        std::function<void()> switched) {
    auto left = MyButton::createWithToggle(tabHalf("box05.png", leftCaption, true),
                                           tabHalf("box04.png", rightCaption, false), true);
    auto right = MyButton::createWithToggle(tabHalf("box04.png", leftCaption, false),
                                            tabHalf("box05.png", rightCaption, true, 180), false);
    auto tab = eng::ToggleMenuItem::createWithCallback(
        [switched](eng::Ref*) {
            // An empty std::function would throw when called, so a tab without a handler just
            // changes its face.
            if (switched) switched();
        },
        left, right);
    if (!tab) return nullptr;
    tab->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    tab->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height + 60);
    tab->setSelectedIndex(0);
    addInMenu(panel, tab);
    return tab.get();
}

MyTableView* PanelParts::addTable(eng::Node* panel, eng::TableViewDataSource* rows,
                                  eng::TableViewDelegate* delegate, const eng::Size& size, int tag,
                                  const eng::Vec2& corner, bool shown) {
    auto table = MyTableView::create(rows, size, tag);
    if (!table) return nullptr;
    table->setDirection(eng::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(eng::Vec2::ZERO);
    table->setPosition(corner);
    table->setDelegate(delegate);
    table->setVisible(shown);
    panel->addChild(table);
    // Loading comes last because it asks the data source for its rows: they must be in place
    // before addTable is called.
    table->reloadData();
    return table.get();
}

void PanelParts::addExit(eng::Node* panel, float y, std::function<void()> pressed) {
    auto exit = PopUp::clickButton("exit01.png", std::move(pressed));
    if (!exit) return;
    // Half the button's width is taken off so that its right edge meets the panel's. y is a panel
    // coordinate: the -100 passed by the leaderboard lies below the bottom edge.
    exit->setPosition(panel->getContentSize().width - exit->getContentSize().width / 2, y);
    addInMenu(panel, exit);
}
