// PanelParts: backdrop and panel, tab, exit button, pop animations and the menu lock of the
// screens opened over the main menu.

#include "game/screens/PanelParts.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/screens/Modal.h"
#include "game/screens/StartScene.h"

namespace {

const eng::Size kTabHalf(277, 88);
constexpr int kTabFontSize = 36;
const eng::Color3B kShownText = eng::Color3B::BLACK;
const eng::Color3B kHiddenText(150, 150, 150);

MyButton::ButtonText tabHalf(const char* frame, int caption, bool shown, float rotation = 0.0f) {
    return MyButton::ButtonText{frame, kTabHalf, Global::readXml(caption), kTabFontSize,
                                shown ? kShownText : kHiddenText, rotation};
}

void addInMenu(eng::Node* panel, const eng::RefPtr<eng::MenuItem>& item) {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    panel->addChild(menu, 1);
}

}  // namespace

eng::NineSliceSprite* PanelParts::addPanel(eng::Node* screen, const eng::Size& size, const eng::Vec2& centre) {
    Modal::addBackdrop(screen);
    auto panel = eng::NineSliceSprite::createWithSpriteFrameName("box07.png");
    if (!panel) return nullptr;
    panel->setContentSize(size);
    panel->setPosition(centre);
    screen->addChild(panel);
    return panel.get();
}

eng::ToggleMenuItem* PanelParts::addTab(eng::Node* panel, int leftCaption, int rightCaption,
                                        std::function<void()> switched) {
    auto left = MyButton::createWithToggle(tabHalf("box05.png", leftCaption, true),
                                           tabHalf("box04.png", rightCaption, false), true);
    auto right = MyButton::createWithToggle(tabHalf("box04.png", leftCaption, false),
                                            tabHalf("box05.png", rightCaption, true, 180), false);
    auto tab = eng::ToggleMenuItem::createWithCallback(
        [switched](eng::Ref*) {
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

void PanelParts::addExit(eng::Node* panel, float y, std::function<void()> pressed) {
    auto exit = MyButton::create("exit01.png");
    if (!exit) return;
    exit->setPosition(panel->getContentSize().width - exit->getContentSize().width / 2, y);
    exit->setCallback([pressed](eng::Ref*) {
        if (pressed) pressed();
    });
    addInMenu(panel, exit);
}

void PanelParts::popIn(eng::Node* panel) {
    if (!panel) return;
    panel->setScale(0.1f);
    panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kPopSeconds, 1.0f)));
}

void PanelParts::popOut(eng::Node* panel, eng::Node* screen) {
    if (!panel) {
        screen->removeFromParent();
        return;
    }
    panel->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kPopSeconds, 0.1f)),
                                           eng::CallFunc::create([screen] { screen->removeFromParent(); })));
}

void PanelParts::lockMenu(eng::Node* screen, bool locked) {
    if (auto* menu = dynamic_cast<StartScene*>(screen->getParent())) menu->setMenuEnable(!locked);
}
