// The settings dialog: its check boxes, followed from touch down to touch up, and its buttons.

#include "game/screens/SettingLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/UserInfo.h"
#include "game/screens/LoginScene.h"
#include "game/screens/Modal.h"
#include "game/screens/PopUp.h"
#include "game/screens/RealNameRegisterLayer.h"
#include "game/screens/UiSound.h"

namespace {

// Shows the sound switches as check boxes and offers buttons for registration, comments and
// leaving the account. The settings themselves live in UserInfo; frames only mirrors them for
// drawing and hit tests. A touch that begins and ends on the same box goes from the listener to
// setTicked(), which changes the picture, and then to the music or effect callback, which flips
// the stored setting. The dialog must exist before the helpers run, since they add their nodes to
// it. While the layer is on stage, the menu of its parent is locked.
constexpr float s = SettingLayer::kContentScale;
const char* const kFont = "fonts/SIMHEI.TTF";
constexpr int kTitleText = 33;
constexpr int kMusicText = 57;
constexpr int kEffectText = 58;
constexpr int kLeaveText = 60;
constexpr int kRealNameText = 61;
constexpr int kCommentText = 62;

}  // namespace

eng::RefPtr<SettingLayer> SettingLayer::create() {
    eng::RefPtr<SettingLayer> layer(new SettingLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool SettingLayer::init() {
    if (!eng::Layer::init()) return false;
    Modal::addBackdrop(this);
    auto box = Modal::centredDialog(Global::readXml(kTitleText), s);
    if (!box) return false;
    addChild(box);
    dialog = box.get();
    if (auto header = eng::Sprite::createWithSpriteFrameName("musiceffect.png")) {
        header->setPosition(-262 * s, 142 * s);
        dialog->addChild(header);
    }
    addCheckBoxes();
    if (auto other = eng::Sprite::createWithSpriteFrameName("other.png")) {
        other->setPosition(-293 * s, -20 * s);
        dialog->addChild(other);
    }
    addMenu();
    dialog->setDialogBoxScale(s);
    addTouchListener();
    return true;
}

void SettingLayer::addCheckBoxes() {
    struct Row {
        int text;
        float labelX;
        int tag;
        float boxX;
        // Read from UserInfo while the dialog is being built, so each box opens showing the
        // setting in force.
        bool on;
    } rows[] = {
        {kMusicText, -112 * s, kMusicTag, -247 * s, UserInfo::isPlayBgMusic()},
        {kEffectText, 189 * s, kEffectTag, 42 * s, UserInfo::isPlayEffectMusic()},
    };
    const float y = 59 * s;
    for (const Row& row : rows) {
        if (auto label = eng::Label::createWithTTF(Global::readXml(row.text), kFont, 32)) {
            label->setColor(eng::Color3B::WHITE);
            label->setPosition(row.labelX, y);
            dialog->addChild(label);
        }
        auto box = eng::Sprite::createWithSpriteFrameName("case.png");
        // A box without its picture gets no entry in frames, so an index does not reliably name a
        // switch; the touch code goes by the tag instead.
        if (!box) continue;
        box->setTag(row.tag);
        box->setPosition(row.boxX, y);
        dialog->addChild(box);
        frames.push_back(FrameInfo{box.get(), false});
        // setTicked() must get the element stored in the vector, not a temporary copy, or the new
        // state would be lost.
        setTicked(frames.back(), row.on);
    }
}

void SettingLayer::addMenu() {
    struct Item {
        int text;
        eng::Vec2 position;
        void (SettingLayer::*action)(eng::Ref*);
    } items[] = {
        {kLeaveText, eng::Vec2(300, 0), &SettingLayer::exitLoginCallBack},
        {kRealNameText, eng::Vec2(-11, 0), &SettingLayer::realRegisterCallback},
        {kCommentText, eng::Vec2(-11, -100), &SettingLayer::commentCallback},
    };
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (const Item& item : items) {
        auto button = MyButton::create("box09.png", Global::readXml(item.text), eng::Size(210, 70), 32,
                                       eng::Color3B::WHITE);
        if (!button) continue;
        button->setPosition(item.position);
        // The member pointer is copied into the closure because items is a local array, gone by
        // the time a button is tapped.
        button->setCallback([this, action = item.action](eng::Ref* sender) { (this->*action)(sender); });
        menu->addChild(button);
    }
    // The menu is scaled with the content about the middle of its full-screen size, which brings
    // this point onto the dialog's top-right corner.
    if (auto close = PopUp::clickButton("exit02.png", [this] { moveOut(); })) {
        const eng::Size size = dialog->getContentSize();
        const eng::Size button = close->getContentSize();
        close->setPosition(size.width / 2 + button.width, size.height / 2 + button.height / 2);
        menu->addChild(close);
    }
    dialog->addChild(menu);
}

void SettingLayer::addTouchListener() {
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        if (followedBox != nullptr) return false;  // one finger at a time
        eng::Sprite* box = checkBoxAt(touch->getLocation());
        if (box == nullptr) return false;
        followedBox = box;
        return true;
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        eng::Sprite* box = checkBoxAt(touch->getLocation());
        const eng::Sprite* started = followedBox;
        // Cleared before the early return below. Otherwise a finger lifted beside the box would
        // leave it set, and onTouchBegan would refuse every later touch.
        followedBox = nullptr;
        // Pressing the music box and lifting on the effects box, or on no box, changes nothing.
        if (box == nullptr || box != started) return;
        for (FrameInfo& frame : frames) {
            if (frame.box != box) continue;
            setTicked(frame, !frame.ticked);
            // setTicked() changes only the picture and its flag; the callback flips the stored
            // setting. Both started from the same value, so they stay in step: with music on,
            // ticked and isPlayBgMusic() both go from true to false. Calling the callback alone
            // would change the setting and leave the old tick.
            if (box->getTag() == kMusicTag) musicCallBack();
            if (box->getTag() == kEffectTag) effectCallBack();
        }
    };
    listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
        // A cancelled touch changes no setting, but it must still free the box for the next
        // finger.
        followedBox = nullptr;
    };
    // Other touches pass: the main menu under the dialog is locked while it is up.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

eng::Sprite* SettingLayer::checkBoxAt(const eng::Vec2& worldPoint) const {
    for (const FrameInfo& frame : frames) {
        eng::Node* parent = frame.box->getParent();
        // A bounding box is given in the coordinates of the parent, so the touch is converted into
        // that space first. This also takes the scale of the dialog into account.
        if (parent && frame.box->getBoundingBox().containsPoint(parent->convertToNodeSpace(worldPoint))) {
            return frame.box;
        }
    }
    return nullptr;
}

void SettingLayer::setTicked(FrameInfo& frame, bool ticked) {
    // The flag is set before any drawing, so it holds the right state even when the tick picture
    // cannot be made.
    frame.ticked = ticked;
    if (!ticked) {
        if (frame.box->getChildByTag(kTickTag)) frame.box->removeChildByTag(kTickTag);
        return;
    }
    // A tick already in place is kept, so repeating the call does not stack a second one.
    if (frame.box->getChildByTag(kTickTag)) return;
    if (auto tick = eng::Sprite::createWithSpriteFrameName("choose.png")) {
        const eng::Size size = frame.box->getContentSize();
        tick->setPosition(size.width / 2, size.height / 2);
        frame.box->addChild(tick, 0, kTickTag);
    }
}

void SettingLayer::moveIn() {
    PopUp::moveIn(dialog);
}

void SettingLayer::moveOut() {
    PopUp::moveOut(dialog, this);
}

void SettingLayer::musicCallBack() {
    UiSound::click();
    UserInfo::setPlayBgMusic(!UserInfo::isPlayBgMusic());
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    // Asked again after the change, so the branch follows the new setting: off before the tap
    // means the music starts now.
    if (UserInfo::isPlayBgMusic()) {
        audio.playBackgroundMusic("music/game.mp3", true);
    } else {
        audio.stopBackgroundMusic();
    }
}

void SettingLayer::effectCallBack() {
    // Judged before the change: switching effects off still clicks once.
    UiSound::click();
    UserInfo::setPlayEffectMusic(!UserInfo::isPlayEffectMusic());
}

void SettingLayer::realRegisterCallback(eng::Ref*) {
    UiSound::click();
    eng::Node* parent = getParent();
    auto registration = RealNameRegisterLayer::create();
    if (parent == nullptr || !registration) return;
    // The registration dialog becomes a sibling of this layer, not a child, so it does not hang on
    // this dialog. The same constant serves as drawing order and as tag.
    parent->addChild(registration, kRealNameTag, kRealNameTag);
    registration->moveIn();
}

void SettingLayer::commentCallback(eng::Ref*) {
    UiSound::click();
    Global::commentApp();
}

void SettingLayer::exitLoginCallBack(eng::Ref*) {
    UiSound::click();
    UserInfo* user = UserInfo::getInstance();
    // The account state is reset before LoginScene is created, so the new scene finds it already
    // cleared.
    user->setOnLine(0);
    user->logoutReset();
    eng::Director::getInstance()->replaceScene(LoginScene::create());
}

void SettingLayer::onEnter() {
    eng::Layer::onEnter();
    PopUp::lockMenu(getParent(), true);
}

void SettingLayer::onExit() {
    // Undoes the lock taken in onEnter(), however the layer leaves the stage. It runs while the
    // parent can still be reached.
    PopUp::lockMenu(getParent(), false);
    eng::Layer::onExit();
}
