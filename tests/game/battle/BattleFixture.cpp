/*
 * Sets up and tears down a headless battle and fills it with chosen snakes and food. SetUp
 * prepares the process and resets the shared profile, startBattle then creates the scene and runs
 * one frame, and the placing helpers work on the current world, so they need a started battle. The
 * pointers they return are borrowed: the world's own lists and nodes keep the objects alive.
 */
#include "BattleFixture.h"


#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/Director.h"
#include "game/profile/UserInfo.h"
#include "tests/game/battle/BattleProcess.h"

void BattleFixture::SetUp() {
    const char* assets = std::getenv("SNAKE_ASSETS");
    if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "game.plist"))
        GTEST_SKIP() << "needs the generated assets (game.plist, map/map.tmx) in SNAKE_ASSETS";
    prepareBattleProcess("battle_tests");
    UserInfo* profile = UserInfo::getInstance();
    // The profile is a singleton, so these values are set again for each case.
    profile->name = "Tester";
    profile->chosenSkin = 3;
    profile->ownedPlayers = {1, 3};
    profile->usedAiNames.clear();
}

void BattleFixture::TearDown() {
    // The fixture gives up its own reference before the director shuts down.
    scene = nullptr;
    eng::Director::getInstance()->shutdown();
}

void BattleFixture::startBattle(UserInfo::PlayMode playMode) {
    UserInfo::getInstance()->playMode = playMode;
    scene = GameScene::create();
    ASSERT_TRUE(scene);
    eng::Director::getInstance()->runWithScene(scene);
    frames(1);
}

void BattleFixture::frames(int n) {
    // Each pass advances the game by exactly 1/60 s, so 30 frames are half a second.
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kDt);
}

void BattleFixture::clearWorld() {
    GameLayer* layer = world();
    while (!layer->ai->enemies.empty()) {
        // This reference keeps the snake alive after the list drops it, because removeFromParent
        // is still to be called on it.
        eng::RefPtr<EnemySnake> snake = layer->ai->enemies.back();
        layer->ai->removeEnemy(snake.get());
        snake->removeFromParent();
    }
    while (!layer->foods.empty()) layer->removeFood(layer->foods.back().get());
}

Snake* BattleFixture::placePlayer(eng::Vec2 pos, eng::Vec2 dir, int length, bool invincible) {
    GameLayer* layer = world();
    if (layer->player) layer->player->removeFromParent();
    layer->player = Snake::create(Snake::SnakeType::PLAYER, 3, length, dir, pos);
    layer->tiledMap->addChild(layer->player, 3);
    layer->player->setInvincible(invincible);
    // The stored position must follow the new snake, or it would still describe the replaced one.
    layer->playerPos = pos;
    hud()->setRockerControlObj(0.0f);
    return layer->player.get();
}

EnemySnake* BattleFixture::placeEnemy(eng::Vec2 pos, eng::Vec2 dir) {
    auto snake = EnemySnake::createWithOld(Snake::SnakeType::ENEMY, pos);
    // Both directions are set, so the snake has no turn pending.
    snake->setNextDir(dir);
    snake->setCurDir(dir);
    world()->ai->addEnemy(snake);
    return snake.get();
}

Food* BattleFixture::placeBean(eng::Vec2 pos) {
    auto bean = Food::createWithBean(Food::FoodType::BEAN, 0, 0, 0);
    bean->setPosition(pos);
    world()->appendFood(bean);
    return bean.get();
}

Food* BattleFixture::placeDeadBody(eng::Vec2 pos) {
    auto piece = Food::createWithDeadBody(Food::FoodType::DEAD_BODY, "body03_1.png", 0.56f);
    piece->setPosition(pos);
    world()->appendFood(piece);
    return piece.get();
}
