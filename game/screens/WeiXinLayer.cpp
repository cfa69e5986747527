// The share-and-about screen: layout, pressing a share icon, and the share request.

#include "game/screens/WeiXinLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/UserInfo.h"
#include "game/screens/PopUp.h"

namespace {

constexpr int kTitleText = 34;
// Marks the spin that turn() starts, so that a press can stop exactly that action on a ring.
constexpr int kRingActionTag = 0x7a11;
// Targets 0, 1, 2 in this order.
const char* const kIconFrames[WeiXinLayer::kTargetCount] = {"weixin03.png", "weixin01.png", "weixin02.png"};
const eng::Vec2 kIconPositions[WeiXinLayer::kTargetCount] = {{-370, 190}, {0, 190}, {370, 190}};

}  // namespace

eng::RefPtr<WeiXinLayer> WeiXinLayer::create() {
    eng::RefPtr<WeiXinLayer> layer(new WeiXinLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool WeiXinLayer::init() {
    if (!eng::Layer::init()) return false;
    addBackGround();
    // The steps below add children to the panel without checking it, so a missing panel has to end
    // the setup here; create() then answers null.
    if (dialog == nullptr) return false;
    addWeiXin();
    addAbout();
    addTouchListener();
    return true;
}

void WeiXinLayer::addBackGround() {
    dialog = PopUp::addLargePanel(this, kTitleText, 1650, eng::Vec2(792, -460), [this] { moveOut(); });
}

void WeiXinLayer::addWeiXin() {
    for (int target = 0; target < kTargetCount; ++target) {
        auto icon = eng::Sprite::createWithSpriteFrameName(kIconFrames[target]);
        auto ring = eng::Sprite::createWithSpriteFrameName("ring01.png");
        // With either picture missing, both slots of this target stay null. iconAt() passes over a
        // null icon, so a press never reaches a null ring.
        if (!icon || !ring) continue;
        icon->setPosition(kIconPositions[target]);
        ring->setPosition(kIconPositions[target]);
        dialog->addChild(icon);
        dialog->addChild(ring);
        icons[target] = icon.get();
        rings[target] = ring.get();
        turn(ring.get());
    }
}

void WeiXinLayer::addAbout() {
    if (auto about = eng::Sprite::createWithSpriteFrameName("about01.png")) {
        about->setPosition(0, -120);
        dialog->addChild(about);
    }
    if (auto site = PopUp::clickButton("website.png", [] { Global::commentApp(); })) {  // the maker's page
        site->setPosition(390, -120);
        auto menu = eng::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(site);
        dialog->addChild(menu);
    }
}

void WeiXinLayer::turn(eng::Sprite* ring) {
    // A full turn in 2.5 s is 144 degrees a second, and it repeats until the action is stopped by
    // its tag.
    auto spin = eng::RepeatForever::create(eng::RotateBy::create(kRingTurnSeconds, 360.0f));
    spin->setTag(kRingActionTag);
    ring->runAction(spin);
}

void WeiXinLayer::addTouchListener() {
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        // One press at a time: a second finger would replace pressedIcon, and the release would
        // then leave the first ring hidden and still.
        if (pressing) return false;
        const int target = iconAt(touch->getLocation());
        if (target < 0) return false;
        pressedIcon = icons[target];
        rings[target]->stopActionByTag(kRingActionTag);
        rings[target]->setVisible(false);
        pressing = true;
        // Made at the first press and reused for later ones. If the frame is missing it stays
        // null, so each use checks it.
        if (pressRing == nullptr) {
            if (auto ring = eng::Sprite::createWithSpriteFrameName("ring02.png")) {
                dialog->addChild(ring);
                pressRing = ring.get();
            }
        }
        if (pressRing) {
            pressRing->setPosition(pressedIcon->getPosition());
            pressRing->setVisible(true);
        }
        return true;
    };
    auto release = [this](eng::Touch* touch, bool share) {
        for (int target = 0; target < kTargetCount; ++target) {
            if (pressedIcon == nullptr || icons[target] != pressedIcon) continue;
            // The finger has to lift over the icon it went down on. Pressed on target 1 and lifted
            // over target 2, iconAt() gives 2, nothing is shared, and the ring comes back all the
            // same.
            if (share && touch && iconAt(touch->getLocation()) == target) wxCallback(target);
            if (pressRing) pressRing->setVisible(false);
            rings[target]->setVisible(true);
            // The press removed the spin, so a new one is needed; this runs for a cancelled touch
            // too.
            turn(rings[target]);
        }
        pressedIcon = nullptr;
        pressing = false;
    };
    listener->onTouchEnded = [release](eng::Touch* touch, eng::Event*) { release(touch, true); };
    listener->onTouchCancelled = [release](eng::Touch* touch, eng::Event*) { release(touch, false); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

int WeiXinLayer::iconAt(const eng::Vec2& worldPoint) const {
    // The icons are children of the panel and their boxes are in its coordinates, so the touch is
    // brought there first; this keeps working while the panel is moved.
    const eng::Vec2 local = dialog->convertToNodeSpace(worldPoint);
    for (int target = 0; target < kTargetCount; ++target) {
        if (icons[target] && icons[target]->getBoundingBox().containsPoint(local)) return target;
    }
    return -1;
}

void WeiXinLayer::wxCallback(int target) {
    UserInfo::getInstance()->shareTarget = target;
    // The second value is never read back by any platform half; no address needs to leave the game.
    PlatformBridge::execShareFun(target, 0);
}

void WeiXinLayer::moveIn() {
    PopUp::moveIn(dialog);
}

void WeiXinLayer::moveOut() {
    PopUp::moveOut(dialog, this);
}

void WeiXinLayer::onEnter() {
    eng::Layer::onEnter();
    PopUp::lockMenu(getParent(), true);
}

void WeiXinLayer::onExit() {
    // Undoes the lock taken in onEnter(), before the base class exits. Both calls go through
    // getParent(), so the layer needs the same parent at both times.
    PopUp::lockMenu(getParent(), false);
    eng::Layer::onExit();
}
