#include "game/world/GameScene.h"

#include "engine/platform/Application.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/hud/UiLayer.h"
#include "game/online/LoadingPKLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleDump.h"
#include "game/world/GameLayer.h"

namespace {
constexpr float kRoomRequestDelay = 0.5f;  // seconds after the scene is built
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
    if (mode == kEndlessMode) {
        if (auto world = GameLayer::createWithEndless()) addChild(world, 0, SceneTags::kWorld);
    } else if (mode == kPkMode) {
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->resetStateCounts();
        if (auto world = GameLayer::createWithPk()) addChild(world, 0, SceneTags::kWorld);
        if (auto overlay = LoadingPKLayer::create())
            addChild(overlay, SceneTags::kPkOverlay, SceneTags::kPkOverlay);
        scheduleOnce([this](float dt) { getRoomId(dt); }, kRoomRequestDelay, "getRoomId");
    }
    auto hud = UiLayer::create();
    if (hud) addChild(hud, 0, SceneTags::kHud);
    requestBestRecord();
    return true;
}

void GameScene::getRoomId(float /*dt*/) {
    if (NetworkUtil* net = NetworkUtil::getInstance()) net->battle(UserInfo::getInstance()->uid);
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
    auto* hud = dynamic_cast<UiLayer*>(getChildByTag(SceneTags::kHud));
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
