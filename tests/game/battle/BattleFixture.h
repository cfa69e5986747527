#pragma once
// A battle on the headless director with a fixed clock: the real GameScene, its world and HUD,
// plus helpers that place snakes and food exactly where a case needs them.

#include <gtest/gtest.h>

#include "engine/base/Types.h"
#include "game/hud/UiLayer.h"
#include "game/profile/UserInfo.h"
#include "game/world/EnemySnake.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"

class BattleFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Starts a battle of the profile's play mode (1 endless) and runs its first frame.
    void startBattle(UserInfo::PlayMode playMode = UserInfo::PlayMode::ENDLESS);
    void frames(int n);
    GameLayer* world() const { return GameLayer::current(); }
    UiLayer* hud() const { return UiLayer::current(); }

    // An empty world: no AI snakes, no food (the player stays).
    void clearWorld();
    // Replaces the player with a fresh snake (not invincible unless asked).
    Snake* placePlayer(eng::Vec2 pos, eng::Vec2 dir = {0.0f, 1.0f}, int length = 4, bool invincible = false);
    // A pre-grown AI snake with its head at pos (its chain lies along its own random heading),
    // wanting to go dir, joined to the AI list.
    EnemySnake* placeEnemy(eng::Vec2 pos, eng::Vec2 dir = {0.0f, 1.0f});
    Food* placeBean(eng::Vec2 pos);
    Food* placeDeadBody(eng::Vec2 pos);

    eng::RefPtr<GameScene> scene;
};

// A running endless battle emptied of AI snakes and food, for cases that place their own.
class EmptyBattle : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        startBattle();
        clearWorld();
    }
};
