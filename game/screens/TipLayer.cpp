// The tip dialog of every type, the gold purchase form, and their buttons.

#include "game/screens/TipLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/common/SceneTags.h"
#include "game/profile/UserInfo.h"
#include "game/screens/LoginScene.h"
#include "game/screens/Modal.h"
#include "game/screens/SkinPurchase.h"
#include "game/screens/StartScene.h"
#include "game/screens/UiSound.h"
#include "game/screens/WaitLayer.h"

namespace {

constexpr int kWaitTag = 10001;
constexpr float kSlideSeconds = 0.3f;
const eng::Color3B kMessageGrey(166, 166, 166);
const char* const kFont = "fonts/SIMHEI.TTF";

// Message caption of each dialog type; 0 for none.
int messageOf(TipKind type) {
    // Each type with a message returns its caption number directly; NONE leaves the switch and
    // falls through to 0.
    switch (type) {
        case TipKind::CONFIRM_SKIN_PURCHASE:
            return 4;
        case TipKind::CONNECTION_FAILED:
            return 11;
        case TipKind::GOLD_SHORT:
            return 16;
        case TipKind::NAME_EMPTY:
            return 19;
        case TipKind::ID_NUMBER_EMPTY:
            return 20;
        case TipKind::WAITING:
            return 83;
        case TipKind::TAKEN_OUT_OF_ROOM:
            return 82;
        case TipKind::SIGN_IN_UNAVAILABLE:
            return 85;
        case TipKind::NONE:
            break;
    }
    return 0;
}

// Global's tip shortcut sits below the screens: the tip dialog offers how it is put up.
const bool kTipShowerOffered = (Global::setTipShower(&TipLayer::showOverRunningScene), true);
}  // namespace

// The dialog is added before pause, which looks for the other children through the parent. There
// is no shop card or item behind such a tip, hence the null node and the zeros.
void TipLayer::showOverRunningScene(TipKind type) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    eng::RefPtr<TipLayer> tip = TipLayer::create(type, nullptr, 0, 0, 0);
    if (!tip) return;
    scene->addChild(tip, SceneTags::kTip, SceneTags::kTip);
    tip->pause();
    tip->moveIn();
}

eng::RefPtr<TipLayer> TipLayer::create(TipKind type, eng::Node* node, int price, int itemId, int currency) {
    eng::RefPtr<TipLayer> layer(new TipLayer());
    if (!layer->init(type, node, price, itemId, currency)) return nullptr;
    return layer;
}

eng::RefPtr<TipLayer> TipLayer::createWithGold(int index) {
    eng::RefPtr<TipLayer> layer(new TipLayer());
    if (!layer->initWithGold(index)) return nullptr;
    return layer;
}

bool TipLayer::init(TipKind type, eng::Node* node, int price, int itemId, int currency) {
    if (!eng::Layer::init()) return false;
    // The fields are filled before addPanel, because it reads type to place the message. The
    // parameters hide the members of the same name, so this-> is required.
    this->type = type;
    this->node = node;
    this->price = price;
    this->itemId = itemId;
    this->currency = currency;
    addPanel(messageOf(type), type == TipKind::WAITING ? 65 : 60);

    using Button = std::pair<int, std::function<void(eng::Ref*)>>;
    auto yes = [this](eng::Ref* sender) { yesCallback(sender); };
    auto no = [this](eng::Ref* sender) { noCallback(sender); };
    auto sure = [this](eng::Ref* sender) { sureCallback(sender); };
    switch (type) {
        case TipKind::CONFIRM_SKIN_PURCHASE:
            addButtons({Button(26, yes), Button(27, no)});
            break;
        case TipKind::CONNECTION_FAILED:
            // Merely building this dialog marks the player as offline, before it is shown or
            // answered.
            UserInfo::getInstance()->setOnLine(0);
            addButtons({Button(26, sure)});
            break;
        case TipKind::GOLD_SHORT:
        case TipKind::NAME_EMPTY:
        case TipKind::ID_NUMBER_EMPTY:
            // yesCallback buys only for CONFIRM_SKIN_PURCHASE, so for these three types it just
            // closes the dialog.
            addButtons({Button(26, yes)});
            break;
        case TipKind::WAITING:
            // This type has no buttons, so no tap can end it; whoever put it up has to call
            // moveOut or remove it. The timer adds a dot each second.
            schedule([this](float dt) { pointUpdate(dt); }, 1.0f, "pointUpdate");
            break;
        case TipKind::TAKEN_OUT_OF_ROOM:
        case TipKind::SIGN_IN_UNAVAILABLE:
            addButtons({Button(26, sure)});
            break;
        case TipKind::NONE:
            break;
    }
    return true;
}

// The type stays NONE here, so the message takes the ordinary centred place. The package index
// travels in the button's lambda instead of a field.
bool TipLayer::initWithGold(int index) {
    if (!eng::Layer::init()) return false;
    addPanel(4, 60);
    addButtons({{26, [this, index](eng::Ref*) { buyGoldCallback(index); }},
                {27, [this](eng::Ref* sender) { noCallback(sender); }}});
    return true;
}

void TipLayer::addPanel(int messageText, int messageSize) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The backdrop stays in place while the container slides.
    Modal::addBackdrop(this);
    auto holder = eng::Node::create();
    // Starts one full screen height above its final place; moveIn brings it down to y 0. With a
    // height of 1080 that is 1080 - 1080.
    holder->setPosition(0, win.height);
    addChild(holder);
    container = holder.get();

    if (auto box = MyDialogBox::create(1, "box02.png", eng::Size(820, 65), "box07.png", eng::Size(820, 400),
                                       Global::readXml(70), 32)) {
        box->setPosition(win.width / 2, win.height / 2);
        container->addChild(box);
    }
    if (auto message = eng::Label::createWithTTF(Global::readXml(messageText), kFont, messageSize)) {
        message->setColor(kMessageGrey);
        if (type == TipKind::WAITING) {
            // The text and the dots after it are centred as one group.
            message->setPosition(dots.centreAfterText(message->getContentSize().width, win.width / 2, 4),
                                 510);
        } else {
            message->setPosition(win.width / 2, 575);
        }
        container->addChild(message);
    }
}

void TipLayer::addButtons(const std::vector<std::pair<int, std::function<void(eng::Ref*)>>>& buttons) {
    constexpr float kButtonWidth = 210;
    constexpr float kPadding = 70;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto menu = eng::Menu::create();
    menu->setPosition(win.width / 2, 390);
    // Centres the row on the menu. Two buttons stand 210 + 70 = 280 apart, at -140 and 140; a
    // single one gets 0.
    const float first = -(kButtonWidth + kPadding) * (buttons.size() - 1) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto button = MyButton::create("box09.png", Global::readXml(buttons[i].first),
                                       eng::Size(kButtonWidth, 70), 32, eng::Color3B::WHITE);
        if (!button) continue;
        button->setCallback(buttons[i].second);
        // The place follows from the index, so a button that could not be created leaves its gap
        // and the others do not shift.
        button->setPosition(first + i * (kButtonWidth + kPadding), 0);
        menu->addChild(button);
    }
    container->addChild(menu);
}

// Must run while the dialog has a parent. The nodes paused here are kept, so that onExit wakes
// exactly those.
void TipLayer::pause() {
    pausedBelow = Modal::pauseOthers(getParent(), kTag);
}

// Runs both when the dialog removes itself and when its scene is replaced, so the paused nodes are
// resumed either way. If pause was never called, the list is empty.
void TipLayer::onExit() {
    Modal::resume(pausedBelow);
    eng::Layer::onExit();
}

void TipLayer::moveIn() {
    const float height = eng::Director::getInstance()->getWinSize().height;
    // The move is relative, so it fits only the starting place set by addPanel; a second call
    // would push the panel below the screen.
    container->runAction(eng::EaseBackOut::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(0, -height))));
}

void TipLayer::moveOut() {
    const float height = eng::Director::getInstance()->getWinSize().height;
    // The target is absolute, the height the panel started from. Removal comes last in the
    // sequence, so the panel is seen leaving and the nodes below resume only after the slide.
    container->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, height))),
        eng::CallFunc::create([this] { removeFromParent(); })));
}

bool TipLayer::answer() {
    if (answered) return false;
    // Never reset: a dialog takes one answer in its lifetime, shared by all its buttons, so a
    // double tap cannot buy twice.
    answered = true;
    return true;
}

void TipLayer::noCallback(eng::Ref*) {
    if (!answer()) return;
    UiSound::click();
    moveOut();
}

void TipLayer::yesCallback(eng::Ref*) {
    if (!answer()) return;
    UiSound::click();
    // The result is not needed here, since buy puts up its own toasts; the dialog closes whatever
    // the outcome.
    if (type == TipKind::CONFIRM_SKIN_PURCHASE) SkinPurchase::buy(itemId, price);
    moveOut();
}

// Leads out of a state the player cannot continue in. On the login screen its menu is enabled
// again and the dialog slides away. In the other branches the whole scene is replaced and the
// dialog goes with it, so moveOut is not called.
void TipLayer::sureCallback(eng::Ref*) {
    if (!answer()) return;
    UiSound::click();
    eng::Director* director = eng::Director::getInstance();
    if (type == TipKind::CONNECTION_FAILED || type == TipKind::SIGN_IN_UNAVAILABLE) {
        if (auto* login = dynamic_cast<LoginScene*>(director->getRunningScene())) {
            login->setLoginMenuEnabled(true);
            moveOut();
        } else {
            director->replaceScene(LoginScene::create());
        }
    } else if (type == TipKind::TAKEN_OUT_OF_ROOM) {
        director->replaceScene(StartScene::create());
    }
}

void TipLayer::buyGoldCallback(int index) {
    if (!answer()) return;
    UiSound::click();
    moveOut();
    auto wait = WaitLayer::create();
    // The payment is identified by the overlay's token, so without an overlay none is started.
    if (!wait) return;
    addChild(wait, kWaitTag, kWaitTag);
    PlatformBridge::aliPayFun(index, wait->getToken(), UserInfo::getInstance()->uid);
}

void TipLayer::pointUpdate(float) {
    // dotCount starts at 1, so successive ticks show 1, 2, 3, 4, 0 and then 1 again.
    dots.show(container ? container : this, dotCount % 5);  // the dots ride with the panel
    ++dotCount;
}
