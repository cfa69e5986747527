// The head picker dialog, its two platform calls and the saved-picture event.

#include "game/profile/ImagePicker.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/profile/EffectSound.h"
#include "game/profile/MySqlite.h"

namespace {

// The singleton's one reference; the scene graph never holds the picker itself.
eng::RefPtr<ImagePicker> instance;

constexpr const char* kShowKey = "ImagePicker.show";
constexpr float kPopScale = 0.1f;
constexpr int kTitleText = 36;
constexpr int kPhotoText = 37;
constexpr int kCameraText = 38;

eng::Director* director() {
    return eng::Director::getInstance();
}

}  // namespace

// The first call also registers the saved-picture listener, through the constructor.
ImagePicker* ImagePicker::getInstance() {
    if (!instance) instance = new ImagePicker();
    return instance.get();
}

void ImagePicker::destroyInstance() {
    if (!instance) return;
    // A show that is still waiting captured this picker, so it is cancelled before the reference
    // goes.
    director()->getScheduler()->unscheduleAllForTarget(instance.get());
    // The picker may outlive this call until the frame ends; its saved-picture event must not.
    instance->removeSavedListener();
    instance.reset();
}

ImagePicker::ImagePicker() {
    // The callback captures a plain this pointer. The listener must therefore be unregistered
    // before the picker is destroyed, which both destroyInstance and the destructor see to.
    savedListener = director()->getEventDispatcher()->addCustomEventListener(
        kSavedEvent, [this](eng::EventCustom* event) {
            // The event's data is cast without a check, so whoever dispatches kSavedEvent has to
            // pass a std::string pointer or null.
            onImageSaved(static_cast<const std::string*>(event->getUserData()));
        });
}

ImagePicker::~ImagePicker() {
    removeSavedListener();
}

// On shutdown this runs twice, from destroyInstance and then from the destructor; the null pointer
// turns the second run into a no-op.
void ImagePicker::removeSavedListener() {
    if (savedListener) director()->getEventDispatcher()->removeEventListener(savedListener.get());
    savedListener = nullptr;
}

void ImagePicker::onImageSaved(const std::string* path) {
    if (path == nullptr || path->empty() || !listener) return;
    // A copy: the listener may open scenes that outlive the event's data.
    listener(std::string(*path));
}

// The callbacks are stored only after init has succeeded. They are still in place before the
// dialog can appear, because show waits for the scheduler.
bool ImagePicker::callImagePickerWithPhotoAndCamera(Listener newListener, Closed onClosed) {
    if (!init()) return false;
    setListener(std::move(newListener));
    closed = std::move(onClosed);
    return true;
}

// Builds the whole tree under root without putting it on screen; show attaches it later. Assigning
// root also lets go of an earlier tree that was not shown yet.
bool ImagePicker::init() {
    const eng::Size visible = director()->getVisibleSize();
    const eng::Vec2 centre(visible.width / 2, visible.height / 2);
    root = eng::Node::create();
    root->setPosition(0, 0);
    // The shade is optional: without its frame the dialog is built all the same.
    if (auto shade = eng::NineSliceSprite::createWithSpriteFrameName("s0004.png")) {
        shade->setContentSize(visible);
        shade->setPosition(centre);
        root->addChild(shade);
    }
    auto box = MyDialogBox::create(MyDialogBox::kAlignCentre, "box02.png", eng::Size(830, 65), "box07.png",
                                   eng::Size(820, 460), Global::readXml(kTitleText), 32);
    if (!box) {
        eng::log("ImagePicker: dialog frames box02.png/box07.png missing; ui.plist must be loaded");
        root.reset();
        dialog = nullptr;
        return false;
    }
    box->setPosition(centre);
    root->addChild(box);
    // A plain pointer: the tree under root keeps the box alive, and after show the scene does.
    dialog = box.get();
    closing = false;
    addHeadBox();
    addMenu();
    // The delayed call holds its own reference to this tree. If init runs again first, root
    // differs from it and show drops the old call; the held reference also keeps the old address
    // from being reused by the new root.
    eng::RefPtr<eng::Node> shownRoot = root;
    director()->getScheduler()->scheduleOnce([this, shownRoot](float) { show(shownRoot); }, this,
                                             kShowDelaySeconds, kShowKey);
    return true;
}

void ImagePicker::addHeadBox() {
    auto stencil = eng::Sprite::createWithSpriteFrameName("headbox01.png");
    if (!stencil) return;
    // Scales the frame to the head box's width: a frame 210 wide would get 315 / 210 = 1.5.
    stencil->setScale(kHeadBoxWidth / stencil->getContentSize().width);
    auto clip = eng::ClippingNode::create(stencil);
    clip->setInverted(false);
    clip->setAlphaThreshold(0.1f);
    clip->setPosition(0, 0);
    // Without a head picture the clipping node is added empty.
    if (auto head = MySqlite::getInstance()->getMySelfHead()) {
        head->setPosition(0, 0);
        Global::setHeadScale(head.get(), eng::Size(kHeadBoxWidth, kHeadBoxWidth));
        clip->addChild(head);
    }
    dialog->addChild(clip);
}

void ImagePicker::addMenu() {
    auto photo = MyButton::create("box09.png", Global::readXml(kPhotoText), eng::Size(210, 70), 32,
                                  eng::Color3B::WHITE);
    auto camera = MyButton::create("box09.png", Global::readXml(kCameraText), eng::Size(210, 70), 32,
                                   eng::Color3B::WHITE);
    auto exit = MyButton::create("exit02.png");
    // All three buttons or none: the loop and the menu below use each of them without another
    // check.
    if (!photo || !camera || !exit) {
        eng::log("ImagePicker: button frames box09.png/exit02.png missing; the picker has no buttons");
        return;
    }
    const eng::Size size = dialog->getContentSize();
    struct Item {
        MyButton* button;
        eng::Vec2 position;
        std::function<void()> action;
    } items[] = {
        {photo.get(), eng::Vec2(-200, -200), [this] { openPhoto(); }},
        {camera.get(), eng::Vec2(200, -200), [this] { openCamera(); }},
        {exit.get(), eng::Vec2(size.width / 2, size.height / 2), [this] { moveOut(); }},
    };
    for (Item& item : items) {
        item.button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        item.button->setPosition(item.position);
        // The action is copied into the callback, since items is a local array that is gone when
        // this method returns.
        item.button->setCallback([action = item.action](eng::Ref*) {
            EffectSound::play(EffectSound::kClick);
            action();
        });
    }
    auto menu = eng::Menu::create(photo, camera, exit);
    menu->setPosition(0, 0);
    dialog->addChild(menu);
}

void ImagePicker::show(const eng::RefPtr<eng::Node>& shownRoot) {
    eng::Scene* scene = director()->getRunningScene();
    if (scene == nullptr || shownRoot.get() != root.get()) return;  // a newer picker replaced it
    scene->addChild(root, kSceneZOrder);
    // The scene owns the tree from here on, and an empty root marks that nothing is waiting to be
    // shown.
    root.reset();
    dialog->setScale(kPopScale);
    dialog->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kMoveSeconds, 1.0f)));
}

// The dialog stays open; the chosen picture comes back later through kSavedEvent and onImageSaved.
void ImagePicker::openPhoto() {
    PlatformBridge::openPhoto();
}

void ImagePicker::openCamera() {
    PlatformBridge::openCamera();
}

void ImagePicker::moveOut() {
    // A second tap while closing would remove the dialog twice.
    if (dialog == nullptr || closing) return;
    // Set before the animation starts and cleared only by the next init.
    closing = true;
    MyDialogBox* closingDialog = dialog;
    auto finish = eng::CallFunc::create([this, closingDialog] {
        // A new picker may have been built during the 0.3 s animation; dialog then points to the
        // new box and must be kept.
        if (dialog == closingDialog) dialog = nullptr;
        // The parent is the node that also holds the shade, so removing it takes both off the
        // screen.
        if (eng::Node* shown = closingDialog->getParent()) shown->removeFromParent();
        if (closed) closed();
    });
    // The sequence runs finish only after the shrinking has ended, so onClosed comes last.
    closingDialog->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::ScaleTo::create(kMoveSeconds, kPopScale)), finish));
}
