// The tip dialog of every type, the gold purchase form, and their buttons.

#include "game/screens/TipLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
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
int messageOf(int type) {
    switch (type) {
        case 1:
            return 4;
        case 2:
            return 11;
        case 3:
            return 16;
        case 4:
            return 19;
        case 5:
            return 20;
        case 7:
            return 83;
        case 8:
            return 82;
        case TipLayer::kSignInUnavailable:
            return 85;
        default:
            return 0;
    }
}

// Global's tip shortcut sits below the screens: the tip dialog offers how it is put up.
const bool kTipShowerOffered = (Global::setTipShower(&TipLayer::showOverRunningScene), true);
}  // namespace

void TipLayer::showOverRunningScene(int type) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    eng::RefPtr<TipLayer> tip = TipLayer::create(type, nullptr, 0, 0, 0);
    if (!tip) return;
    scene->addChild(tip, SceneTags::kTip, SceneTags::kTip);
    tip->pause();
    tip->moveIn();
}

eng::RefPtr<TipLayer> TipLayer::create(int type, eng::Node* node, int price, int itemId, int currency) {
    eng::RefPtr<TipLayer> layer(new TipLayer());
    if (!layer->init(type, node, price, itemId, currency)) return nullptr;
    return layer;
}

eng::RefPtr<TipLayer> TipLayer::createWithGold(int index) {
    eng::RefPtr<TipLayer> layer(new TipLayer());
    if (!layer->initWithGold(index)) return nullptr;
    return layer;
}

bool TipLayer::init(int type, eng::Node* node, int price, int itemId, int currency) {
    if (!eng::Layer::init()) return false;
    this->type = type;
    this->node = node;
    this->price = price;
    this->itemId = itemId;
    this->currency = currency;
    addPanel(messageOf(type), type == 7 ? 65 : 60);

    using Button = std::pair<int, std::function<void(eng::Ref*)>>;
    auto yes = [this](eng::Ref* sender) { yesCallback(sender); };
    auto no = [this](eng::Ref* sender) { noCallback(sender); };
    auto sure = [this](eng::Ref* sender) { sureCallback(sender); };
    switch (type) {
        case 1:
            addButtons({Button(26, yes), Button(27, no)});
            break;
        case 2:
            UserInfo::getInstance()->setOnLine(0);
            addButtons({Button(26, sure)});
            break;
        case 3:
        case 4:
        case 5:
            addButtons({Button(26, yes)});
            break;
        case 7:
            schedule([this](float dt) { pointUpdate(dt); }, 1.0f, "pointUpdate");
            break;
        case 8:
        case kSignInUnavailable:
            addButtons({Button(26, sure)});
            break;
        default:
            break;
    }
    return true;
}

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
        if (type == 7) {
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
    const float first = -(kButtonWidth + kPadding) * (buttons.size() - 1) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto button = MyButton::create("box09.png", Global::readXml(buttons[i].first),
                                       eng::Size(kButtonWidth, 70), 32, eng::Color3B::WHITE);
        if (!button) continue;
        button->setCallback(buttons[i].second);
        button->setPosition(first + i * (kButtonWidth + kPadding), 0);
        menu->addChild(button);
    }
    container->addChild(menu);
}

void TipLayer::pause() {
    pausedBelow = Modal::pauseOthers(getParent(), kTag);
}

void TipLayer::onExit() {
    Modal::resume(pausedBelow);
    eng::Layer::onExit();
}

void TipLayer::moveIn() {
    const float height = eng::Director::getInstance()->getWinSize().height;
    container->runAction(eng::EaseBackOut::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(0, -height))));
}

void TipLayer::moveOut() {
    const float height = eng::Director::getInstance()->getWinSize().height;
    container->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, height))),
        eng::CallFunc::create([this] { removeFromParent(); })));
}

bool TipLayer::answer() {
    if (answered) return false;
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
    if (type == 1) SkinPurchase::buy(itemId, price);
    moveOut();
}

void TipLayer::sureCallback(eng::Ref*) {
    if (!answer()) return;
    UiSound::click();
    eng::Director* director = eng::Director::getInstance();
    if (type == 2 || type == kSignInUnavailable) {
        if (auto* login = dynamic_cast<LoginScene*>(director->getRunningScene())) {
            login->setLoginMenuEnabled(true);
            moveOut();
        } else {
            director->replaceScene(LoginScene::create());
        }
    } else if (type == 8) {
        director->replaceScene(StartScene::create());
    }
}

void TipLayer::buyGoldCallback(int index) {
    if (!answer()) return;
    UiSound::click();
    moveOut();
    auto wait = WaitLayer::create();
    if (!wait) return;
    addChild(wait, kWaitTag, kWaitTag);
    PlatformBridge::aliPayFun(index, wait->getToken(), UserInfo::getInstance()->uid);
}

void TipLayer::pointUpdate(float) {
    dots.show(container ? container : this, dotCount % 5);  // the dots ride with the panel
    ++dotCount;
}
