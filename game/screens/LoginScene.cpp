// The login screen: visitor and WeChat buttons, the visitor instruction dialog, the falling beans and the
// first-login version check.

#include "game/screens/LoginScene.h"

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/Global.h"
#include "game/common/LifeCycleEvents.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/BeanRain.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/Modal.h"
#include "game/screens/NoticeLayer.h"
#include "game/screens/TipLayer.h"
#include "game/screens/UiSound.h"

namespace {

constexpr int kVisitorDialogTag = 9;
// A notice box sits above the title, the buttons and the beans (else they cover it and take its touches).
constexpr int kNoticeZ = 10;
constexpr float kPopSeconds = 0.3f;
constexpr int kBallCount = 20;
constexpr float kSignInGraceSeconds = 3.0f;  // after coming back to the front

BeanRain::Area ballArea() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {100, win.width - 100, 300, win.height + 50, win.height + 200};
}

// Two captioned buttons side by side, `gap` apart between their edges.
eng::RefPtr<eng::Menu> buttonRow(const char* frame, eng::Size size, int fontSize, float gap,
                                 std::vector<std::pair<int, std::function<void(eng::Ref*)>>> buttons) {
    auto menu = eng::Menu::create();
    const float step = size.width + gap;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto button =
            MyButton::create(frame, Global::readXml(buttons[i].first), size, fontSize, eng::Color3B::WHITE);
        if (!button) continue;
        button->setCallback(buttons[i].second);
        button->setPosition((i - (buttons.size() - 1) / 2.0f) * step, 0);
        menu->addChild(button);
    }
    return menu;
}

}  // namespace

eng::RefPtr<LoginScene> LoginScene::create() {
    eng::RefPtr<LoginScene> scene(new LoginScene());
    if (!scene->init()) return nullptr;
    return scene;
}

LoginScene::~LoginScene() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("login.plist");
    eng::TextureCache::getInstance().removeTextureForKey("login.png");
}

bool LoginScene::init() {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("login.plist");
    if (!eng::Scene::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Global::addMapBg(this);
    if (auto title = eng::Sprite::createWithSpriteFrameName("title.png")) {
        title->setPosition(win.width / 2, 800);
        addChild(title, 2);
    }
    auto controls = eng::Node::create();
    addChild(controls, 2);
    loginNode = controls.get();
    auto menu = buttonRow("box01.png", eng::Size(320, 110), 50, 300,
                          {{1, [this](eng::Ref* sender) { visitorCallback(sender); }},
                           {3, [this](eng::Ref* sender) { weixinCallback(sender); }}});
    menu->setPosition(win.width / 2, 241);
    loginNode->addChild(menu);
    loginMenu = menu.get();

    BeanRain::add(this, kBallCount, ballArea(), [this](eng::Sprite* ball) { changeBallPos(ball); });

    if (UserInfo::getInstance()->firstLogin) {
        setLoginMenuEnabled(false);
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->getVersion();
    }
    return true;
}

void LoginScene::changeBallPos(eng::Sprite* ball) {
    BeanRain::restart(ball, ballArea(), [this](eng::Sprite* next) { changeBallPos(next); });
}

void LoginScene::showNotice(int kind, const std::string& text) {
    auto notice = NoticeLayer::create(kind, text);
    if (!notice) return;
    addChild(notice, kNoticeZ);
    notice->moveIn();
}

void LoginScene::setLoginMenuEnabled(bool enabled) {
    if (loginMenu) loginMenu->setEnabled(enabled);
}

bool LoginScene::isLoginMenuEnabled() const {
    return loginMenu && loginMenu->isEnabled();
}

std::string LoginScene::createVisitorName() {
    static const char kDigits[] = "1234567890";
    Global::setSrand();
    std::string name;
    for (int i = 0; i < 8; ++i) name += kDigits[Global::randInt(0, 10)];
    return name;
}

void LoginScene::visitorCallback(eng::Ref*) {
    UiSound::click();
    showVisitorDialog();
}

void LoginScene::showVisitorDialog() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto dialog = MyDialogBox::create(1, "box02.png", eng::Size(820, 65), "box07.png", eng::Size(820, 460),
                                      Global::readXml(25), 32);
    if (!dialog) return;
    dialog->setPosition(win.width / 2, win.height / 2);
    addChild(dialog, kVisitorDialogTag, kVisitorDialogTag);
    if (auto picture = eng::Sprite::createWithSpriteFrameName("instruction.png")) {
        picture->setPosition(0, 10);
        dialog->addChild(picture);
    }
    MyDialogBox* box = dialog.get();
    auto cancel = [box](eng::Ref*) {
        UiSound::click();
        box->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kPopSeconds, 0.1f)),
                                             eng::RemoveSelf::create()));
    };
    auto confirm = [this, box](eng::Ref*) {
        UiSound::click();
        auto shrink = eng::EaseBackIn::create(eng::ScaleTo::create(kPopSeconds, 0.1f));
        // One call for both: once removed, the dialog runs no further action.
        auto leave = eng::CallFunc::create([this, box] {
            box->removeFromParent();
            visitorLogin();
        });
        box->runAction(
            eng::Sequence::create(eng::Spawn::create(shrink, eng::FadeOut::create(kPopSeconds)), leave));
    };
    auto menu = buttonRow("box09.png", eng::Size(210, 70), 32, 100, {{27, cancel}, {26, confirm}});
    menu->setPosition(0, -180);
    dialog->addChild(menu);

    // Nothing behind the dialog reacts while it is shown.
    Modal::swallowTouches(box);

    dialog->setScale(0.1f);
    dialog->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kPopSeconds, 1.0f)));
}

void LoginScene::visitorLogin() {
    setLoginMenuEnabled(false);
    UserInfo* user = UserInfo::getInstance();
    user->loginType = UserInfo::LoginKind::VISITOR;
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    if (db->isVisitorFirstLanding()) {
        user->readVisitorUserData(Global::readXml(10) + createVisitorName());
    } else {
        user->readVisitorUserData();
    }
    db->closeSqlite();
    loginMoveOut();
}

void LoginScene::loginMoveOut() {
    UserInfo::getInstance()->loginType = UserInfo::LoginKind::VISITOR;
    UserInfo::getInstance()->firstLogin = false;
    eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::START));
}

void LoginScene::weixinCallback(eng::Ref*) {
    UiSound::click();
    Global::getTip(TipKind::WAITING);
    UserInfo::getInstance()->chosenLogin = UserInfo::LoginKind::WECHAT;
    if (NetworkUtil* net = NetworkUtil::getInstance()) net->checkNet();
}

void LoginScene::weixinLogin() {
    setLoginMenuEnabled(false);
    UserInfo::getInstance()->loginType = UserInfo::LoginKind::WECHAT;
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    const std::string uid = db->isWeixinRecordLocal() ? db->getUid(MySqlite::kWeixinRowId) : std::string();
    db->closeSqlite();
    // A row without an id (left by an older build) is no account: sign in afresh.
    const bool known = !uid.empty();
    if (known) {
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->getUserById(uid);
    } else if (PlatformBridge::wxLogin()) {
        signInPending = true;
    } else {
        // No platform half answers the sign-in (a desktop): say that it is not available here,
        // rather than blame the network; the tip's button gives the menu back.
        showTip(TipKind::SIGN_IN_UNAVAILABLE);
    }
}

void LoginScene::signInAnswered() {
    signInPending = false;
    unschedule("signInGiveUp");
}

void LoginScene::onEnter() {
    eng::Scene::onEnter();
    // A cancelled WeChat sign-in never calls back: the game just comes back to the front. If no
    // answer follows within a grace time, the menu is enabled again so that the player can retry.
    foregroundListener = eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        LifeCycleEvents::kEnterForeground, [this](eng::EventCustom*) {
            if (!signInPending) return;
            scheduleOnce(
                [this](float) {
                    signInPending = false;
                    setLoginMenuEnabled(true);
                },
                kSignInGraceSeconds, "signInGiveUp");
        });
}

void LoginScene::onExit() {
    if (foregroundListener)
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(foregroundListener);
    foregroundListener = nullptr;
    eng::Scene::onExit();
}

void LoginScene::removeWaiting() {
    // Every tip with the tag goes: a tip left behind would keep the menu paused.
    while (eng::Node* tip = getChildByTag(TipLayer::kTag)) tip->removeFromParentAndCleanup(true);
}

void LoginScene::showTip(TipKind type) {
    // Modal like every other tip: a WeChat button left live under it would stack a waiting tip
    // that nothing removes, and the login menu would stay paused under it.
    removeWaiting();
    auto tip = TipLayer::create(type, nullptr, 0, 0, 0);
    if (!tip) return;
    addChild(tip, TipLayer::kTag, TipLayer::kTag);
    tip->pause();
    tip->moveIn();
}
