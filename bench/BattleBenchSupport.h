#pragma once
// Shared by the battle benchmarks: a fresh endless battle as the visitor "Bench" (the previous
// one freed first), started and past its first bean top-up.

#include "engine/scene/Director.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

namespace battlebench {

constexpr float kDt = 1.0f / 60.0f;

// writableFolder: see prepareBattleProcess.
inline GameLayer* startBattle(const char* writableFolder) {
    prepareBattleProcess(writableFolder);
    UserInfo* profile = UserInfo::getInstance();
    profile->name = "Bench";
    profile->chosenSkin = 3;
    profile->playMode = UserInfo::PlayMode::ENDLESS;
    eng::Director* director = eng::Director::getInstance();
    director->shutdown();
    director->mainLoop(kDt);  // frees the previous battle
    profile->usedAiNames.clear();
    auto scene = GameScene::create();
    auto* layer = dynamic_cast<GameLayer*>(scene->getChildByTag(1));
    director->runWithScene(scene);
    director->mainLoop(kDt);
    director->mainLoop(kDt);  // the first bean top-up
    return layer;
}

}  // namespace battlebench
