/*
 * Grows a panel in, shrinks it out and removes its layer, and builds the click buttons and the
 * large box that such dialogs use. A dialog calls moveIn once its panel exists and moveOut to
 * close; the layer is removed at the end of the shrink, not at the call. The tag on the shrink
 * action is the sole record that closing has begun, so no flag has to be kept elsewhere.
 */
#include "game/screens/PopUp.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/screens/Modal.h"
#include "game/screens/StartScene.h"
#include "game/screens/UiSound.h"

namespace {
constexpr int kShrinkActionTag = 0x5e7;
}

void PopUp::moveIn(eng::Node* panel) {
    if (panel == nullptr) return;
    panel->setScale(kSmallScale);
    panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kMoveSeconds, 1.0f)));
}

void PopUp::moveOut(eng::Node* panel, eng::Node* layer) {
    if (panel == nullptr || layer == nullptr || panel->getActionByTag(kShrinkActionTag)) return;
    // Ends a grow that is still running; otherwise two actions would set the scale at once.
    panel->stopAllActions();
    auto shrink = eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kMoveSeconds, kSmallScale)),
                                        eng::CallFunc::create([layer] { layer->removeFromParent(); }));
    // The tag must be set before the action runs, since the check at the top looks for it on the
    // next call.
    shrink->setTag(kShrinkActionTag);
    panel->runAction(shrink);
}

eng::RefPtr<MyButton> PopUp::clickButton(const char* frame, std::function<void()> action) {
    auto button = MyButton::create(frame);
    if (!button) return nullptr;
    button->setCallback([action = std::move(action)](eng::Ref*) {
        UiSound::click();
        action();
    });
    return button;
}

MyDialogBox* PopUp::addLargePanel(eng::Node* layer, int titleText, float frameWidth, eng::Vec2 closeAt,
                                  std::function<void()> onClose) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Modal::addBackdrop(layer);
    auto box = MyDialogBox::create(MyDialogBox::kAlignCentre, "box02.png", eng::Size(1720, 80), "box07.png",
                                   eng::Size(1720, 690), Global::readXml(titleText), 36);
    if (!box) return nullptr;
    box->setPosition(win.width / 2, win.height / 2);
    layer->addChild(box);
    if (auto frame = eng::NineSliceSprite::createWithSpriteFrameName("mezzanine.png")) {
        frame->setContentSize(eng::Size(frameWidth, 660));
        frame->setPosition(0, -25);
        box->addChild(frame);
    }
    if (auto close = clickButton("exit01.png", std::move(onClose))) {
        close->setPosition(closeAt);
        auto menu = eng::Menu::create();
        // With the menu at the box's origin, closeAt is read in the box's own coordinates.
        menu->setPosition(0, 0);
        menu->addChild(close);
        box->addChild(menu);
    }
    return box.get();
}

void PopUp::lockMenu(eng::Node* parent, bool locked) {
    // The cast gives null for a null parent or another kind of node, and the call then does
    // nothing.
    if (auto* menu = dynamic_cast<StartScene*>(parent)) menu->setMenuEnable(!locked);
}
