// One update of an endless battle's world layer (the rest of the frame runs untimed), at
// the game's own scale (player + 20 AI of 5-9 segments + 375 beans) and at ten times that
// (200 AI of 10-50 segments, 5,000 food items), each with the grid index and with plain scans.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/scene/Director.h"
#include "game/common/Global.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void prepareProcess() {
    static bool done = false;
    if (done) return;
    done = true;
    prepareBattleProcess("world_update_bench");
    UserInfo* profile = UserInfo::getInstance();
    profile->name = "Bench";
    profile->chosenSkin = 3;
    profile->playMode = UserInfo::PlayMode::ENDLESS;
}

// A battle whose player circles in the middle of the map so that it lives through the run.
GameLayer* startBattle(bool tenFold, bool indexed) {
    prepareProcess();
    eng::Director* director = eng::Director::getInstance();
    director->shutdown();
    director->mainLoop(kDt);  // frees the previous battle
    UserInfo::getInstance()->usedAiNames.clear();
    auto scene = GameScene::create();
    auto* layer = dynamic_cast<GameLayer*>(scene->getChildByTag(1));
    layer->setUseIndex(indexed);
    director->runWithScene(scene);
    director->mainLoop(kDt);
    director->mainLoop(kDt);  // the first bean top-up
    if (tenFold) {
        eng::Size map = layer->getMapSize();
        AI* ai = layer->ai;
        while (ai->enemies.size() < 200) ai->addNewEnemy(EnemySnake::randomPosition(layer->tiledMap));
        for (auto& snake : ai->enemies) {
            int target = Global::randInt(10, 51);
            while (snake->getLength() < target) snake->addBody();
            snake->setBreakNum(Global::randInt(0, 20));  // keep replacements pre-grown
        }
        while (layer->foods.size() < 5000) {
            float x = Global::randFloat(100, map.width - 100), y = Global::randFloat(100, map.height - 100);
            auto bean = Food::createWithBean(Food::FoodType::BEAN, -1, 0, 0);
            bean->setPosition(x, y);
            layer->appendFood(bean);
        }
        for (int i = 0; i < 60; ++i) director->mainLoop(kDt);  // new segments find their places
    }
    layer->player->unschedule("spellInvincible");
    layer->player->setInvincible(true);
    return layer;
}

// Snakes eat the world bare over time, so a fresh one is built every second of play.
constexpr int kFramesPerWorld = 60;

void runFrames(benchmark::State& state, bool tenFold, bool indexed) {
    GameLayer* layer = nullptr;
    eng::Director* director = eng::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerWorld == 0) {
            layer = startBattle(tenFold, indexed);
            layer->unscheduleUpdate();  // timed by hand below
        }
        if (Snake* player = layer->player.get()) player->setNextDir(player->getCurDir().rotateByAngle(0.1f));
        // Only the world layer's update is timed; the rest of the frame (timers: bean top-up,
        // removals and replacements) runs untimed after it.
        auto start = std::chrono::steady_clock::now();
        layer->update(kDt);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        director->mainLoop(kDt);
    }
    state.counters["ai"] = static_cast<double>(layer->ai->enemies.size());
    state.counters["food"] = static_cast<double>(layer->foods.size());
    state.counters["player"] = layer->player ? 1 : 0;
}

void BM_WorldUpdateGameScale(benchmark::State& s) {
    runFrames(s, false, true);
}
void BM_WorldUpdateGameScaleScanOnly(benchmark::State& s) {
    runFrames(s, false, false);
}
void BM_WorldUpdateTenFold(benchmark::State& s) {
    runFrames(s, true, true);
}
void BM_WorldUpdateTenFoldScanOnly(benchmark::State& s) {
    runFrames(s, true, false);
}

BENCHMARK(BM_WorldUpdateGameScale)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldUpdateGameScaleScanOnly)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldUpdateTenFold)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldUpdateTenFoldScanOnly)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
