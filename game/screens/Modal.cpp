/*
 * Gives popup screens their shared parts as static helpers that keep no state of their own. The
 * touch and back-key listeners take the scene-graph priority of the node passed in, so their turn
 * follows that node's place in the drawing order. Pausing is a pair of calls: the caller keeps the
 * list answered by pauseOthers and hands it to resume when the popup leaves.
 */
#include "game/screens/Modal.h"

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"

// The returned pointer is borrowed: parent holds the backdrop once it is added.
eng::Node* Modal::addBackdrop(eng::Node* parent) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto backdrop = eng::NineSliceSprite::createWithSpriteFrameName("s0004.png");
    if (!backdrop) return nullptr;
    backdrop->setContentSize(win);
    backdrop->setPosition(win.width / 2, win.height / 2);
    parent->addChild(backdrop);
    return backdrop.get();
}

// The box has no parent yet, so the caller adds it. The cast drops the fraction of the font size:
// scale 0.8 gives 25.6, so 25.
eng::RefPtr<MyDialogBox> Modal::centredDialog(const std::string& title, float scale) {
    auto box = MyDialogBox::create(MyDialogBox::kAlignCentre, "box02.png", eng::Size(820 * scale, 65 * scale),
                                   "box07.png", eng::Size(820 * scale, 460 * scale), title,
                                   static_cast<int>(32 * scale));
    if (!box) return nullptr;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    box->setPosition(win.width / 2, win.height / 2);
    return box;
}

void Modal::swallowTouches(eng::Node* node) {
    auto swallow = eng::EventListenerTouchOneByOne::create();
    // Swallowing works only on a touch that was claimed, so onTouchBegan has to answer true as
    // well.
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, node);
}

std::vector<eng::RefPtr<eng::Node>> Modal::pauseOthers(eng::Node* parent, int keepTag) {
    std::vector<eng::RefPtr<eng::Node>> paused;
    if (parent == nullptr) return paused;
    for (const auto& child : parent->getChildren()) {
        // A popup that is itself a child of parent must carry keepTag, or it would be paused too.
        if (child->getTag() == keepTag || child->isPaused()) continue;
        Global::pause(child.get());
        paused.push_back(child);
    }
    return paused;
}

void Modal::resume(std::vector<eng::RefPtr<eng::Node>>& paused) {
    for (const auto& node : paused) Global::resume(node.get());
    // Drops the references that kept the nodes alive, and makes a second call do nothing.
    paused.clear();
}

MyButton* Modal::addPictureButton(eng::Node* parent, const char* frame, eng::Vec2 position,
                                  std::function<void(eng::Ref*)> onClick) {
    auto button = MyButton::create(frame);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setCallback(std::move(onClick));
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(button);
    parent->addChild(menu);
    return button.get();
}

void Modal::closeOnBackKey(eng::Node* node, std::function<void()> close) {
    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [close = std::move(close)](eng::KeyCode key, eng::Event* event) {
        if (key != eng::KeyCode::KEY_BACK) return;
        // Stopped before close runs, as close may remove the node and this listener with it.
        event->stopPropagation();
        close();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}
