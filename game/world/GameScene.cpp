/*
 * Puts one battle together: a world layer for the chosen play mode, the HUD and, in PK, the
 * matchmaking overlay. init reads the mode from the UserInfo singleton, adds the layers under
 * their SceneTags and hands the HUD's PlayerControl to the world, so both are created before that
 * step. In PK a delayed call then asks for a room. onEnter and onExit bracket the time in which
 * the application can dump the battle's state.
 */
#include "game/world/GameScene.h"

#include "engine/platform/Application.h"
#include "game/common/SceneTags.h"
#include "game/online/BestRecordView.h"
#include "game/online/LoadingPKLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleDump.h"
#include "game/world/BattleView.h"
#include "game/world/GameLayer.h"

namespace {
constexpr float kRoomRequestDelay = 0.5f;  // seconds after the scene is built
}  // namespace

eng::RefPtr<GameScene> GameScene::create() {
    eng::RefPtr<GameScene> scene(new GameScene());
    if (!scene->init()) return nullptr;
    return scene;
}

GameScene::~GameScene() {
    // The profile outlives the scene, and Snake::sampleState copies roomId into each PK state, so
    // an old id could go out with the next battle's messages.
    UserInfo::getInstance()->roomId.clear();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    const UserInfo::PlayMode mode = UserInfo::getInstance()->playMode;
    eng::RefPtr<GameLayer> world;
    if (mode == UserInfo::PlayMode::ENDLESS) {
        world = GameLayer::createWithEndless();
        if (world) addChild(world, 0, SceneTags::kWorld);
    } else if (mode == UserInfo::PlayMode::PK) {
        if (NetworkUtil* net = NetworkUtil::getInstance()) net->resetStateCounts();
        world = GameLayer::createWithPk();
        if (world) addChild(world, 0, SceneTags::kWorld);
        if (auto overlay = LoadingPKLayer::create())
            addChild(overlay, SceneTags::kPkOverlay, SceneTags::kPkOverlay);
        scheduleOnce([this](float dt) { getRoomId(dt); }, kRoomRequestDelay, "getRoomId");
    }
    auto hud = BattleView::make();
    if (hud) addChild(hud, 0, SceneTags::kHud);
    // The world reads the player's controls from the view that shows them.
    auto* view = dynamic_cast<BattleView*>(hud.get());
    // Without a BattleView playerControl stays null, and Snake::checkCanSpeedUp then does nothing.
    if (world && view) world->playerControl = view->getPlayerControl();
    // Comes after the HUD is added, because the invented record is shown through the child tagged
    // kHud.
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
    if (auto* hud = dynamic_cast<BestRecordView*>(getChildByTag(SceneTags::kHud))) hud->showInventedBest();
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
