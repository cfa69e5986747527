// The loading screen: dots every 0.3 s, then the main menu after 3 s or a battle after 2 s (endless) or 1.2 s
// (PK). The first one of a run also asks for every player's head picture.

#include "game/screens/LoadingScene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "game/common/Global.h"
#include "game/online/LoadingPKLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/StartScene.h"
#include "game/world/GameScene.h"

namespace {

constexpr float kDotSeconds = 0.3f;
constexpr float kMenuDelaySeconds = 3.0f;
constexpr float kEndlessDelaySeconds = 2.0f;
constexpr float kPkDelaySeconds = 1.2f;
const eng::Color3B kGrey(150, 150, 150);

// The service client and the PK overlay sit below the screens: the loading screen offers them
// the way to the main menu and its picture.
const bool kMenuOpenerAndPictureOffered = [] {
    NetworkUtil::setMainMenuOpener([] {
        eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::START));
    });
    LoadingPKLayer::setPictureMaker(&LoadingScene::addLoadingPicture);
    return true;
}();

}  // namespace

eng::RefPtr<LoadingScene> LoadingScene::create(LOAD_TYPE type) {
    eng::RefPtr<LoadingScene> scene(new LoadingScene());
    if (!scene->init(type)) return nullptr;
    return scene;
}

bool LoadingScene::init(LOAD_TYPE type) {
    if (!eng::Scene::init()) return false;
    loadType = type;
    UserInfo* user = UserInfo::getInstance();
    if (!user->headZipRequested) {
        user->headZipRequested = true;
        MySqlite::getInstance()->updateAllOtherUserHead();
    }
    addLoadingPicture(this);
    schedule([this](float dt) { pointUpdate(dt); }, kDotSeconds, "pointUpdate");
    if (type == LOAD_TYPE::START) {
        scheduleOnce([this](float dt) { start(dt); }, kMenuDelaySeconds, "start");
    } else {
        const float delay = user->playMode == UserInfo::PlayMode::PK ? kPkDelaySeconds : kEndlessDelaySeconds;
        scheduleOnce([this](float dt) { game(dt); }, delay, "game");
    }
    return true;
}

void LoadingScene::addLoadingPicture(eng::Node* parent) {
    Global::addMapBg(parent);
    if (auto snake = eng::Sprite::createWithSpriteFrameName("snake01.png")) {
        snake->setPosition(960, 670);
        parent->addChild(snake);
    }
    if (auto caption = eng::Label::createWithTTF(Global::readXml(28), "fonts/SIMHEI.TTF", 50)) {
        caption->setColor(kGrey);
        caption->setPosition(1110 - caption->getContentSize().width / 2, 390);
        parent->addChild(caption);
    }
}

void LoadingScene::pointUpdate(float) {
    dots.show(this, tick % 5);
    ++tick;
}

void LoadingScene::start(float) {
    unschedule("pointUpdate");
    eng::Director::getInstance()->replaceScene(StartScene::create());
}

void LoadingScene::game(float) {
    unschedule("pointUpdate");
    eng::Director::getInstance()->replaceScene(GameScene::create());
}
