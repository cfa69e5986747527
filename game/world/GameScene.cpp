#include "game/world/GameScene.h"

#include "engine/platform/Application.h"
#include "game/common/Global.h"
#include "game/hud/UiLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleDump.h"
#include "game/world/GameLayer.h"

namespace {
constexpr int kWorldTag = 1, kHudTag = 2;
constexpr int kEndlessMode = 1, kPkMode = 2;
}  // namespace

eng::RefPtr<GameScene> GameScene::create() {
    eng::RefPtr<GameScene> scene(new GameScene());
    if (!scene->init()) return nullptr;
    return scene;
}

GameScene::~GameScene() {
    UserInfo::getInstance()->roomId.clear();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    int mode = UserInfo::getInstance()->playMode;
    if (mode == kEndlessMode || mode == kPkMode) {
        // PK adds its matchmaking overlay (tag 4) and the room request here.
        auto world = mode == kEndlessMode ? GameLayer::createWithEndless() : GameLayer::createWithPk();
        if (world) addChild(world, 0, kWorldTag);
    }
    auto hud = UiLayer::create();
    if (hud) addChild(hud, 0, kHudTag);
    requestBestRecord();
    return true;
}

bool GameScene::askService = true;

void GameScene::setAskService(bool ask) {
    askService = ask;
}

void GameScene::requestBestRecord() {
    if (askService) {
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->topBest();
        return;
    }
    // What the HUD shows when the service cannot be reached: an invented record.
    auto* hud = dynamic_cast<UiLayer*>(getChildByTag(kHudTag));
    if (!hud) return;
    hud->bestName = UiLayer::getRandomName();
    hud->bestValue = Global::randInt(200, 800);
    hud->setBestLabel();
}

void GameScene::onEnter() {
    Scene::onEnter();
    if (auto* app = eng::Application::getInstance())
        app->setGameStateDumper([] { return BattleDump::toJson(); });
}

void GameScene::onExit() {
    if (auto* app = eng::Application::getInstance()) app->setGameStateDumper(nullptr);
    Scene::onExit();
}
