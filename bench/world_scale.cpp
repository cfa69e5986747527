// Whole frames of an endless battle short of drawing (update, timers with bean top-up, removals
// and replacements; bench/visible_snakes times the drawing) in worlds of 1, 2, 5, 10 and 20 times the game's
// snakes and beans on the same map. A world that scales costs the same per snake segment at
// every size: the counter seg_ns (frame time over live segments) should stay flat.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BattleBenchSupport.h"
#include "engine/core/Director.h"
#include "game/common/Global.h"
#include "game/world/GameLayer.h"

namespace {

using battlebench::kDt;
constexpr int kGameAi = 20;
constexpr int kGameBeans = 375;
constexpr int kFramesPerWorld = 120;

GameLayer* startWorld(int scale) {
    GameLayer* layer = battlebench::startBattle("world_scale_bench");
    eng::Director* director = eng::Director::getInstance();
    eng::Size map = layer->getMapSize();
    AI* ai = layer->ai;
    while (ai->enemies.size() < static_cast<size_t>(kGameAi * scale))
        ai->addNewEnemy(EnemySnake::randomPosition(layer->tiledMap));
    while (layer->foods.size() < static_cast<size_t>(kGameBeans * scale)) {
        auto bean = Food::createWithBean(Food::FoodType::BEAN, -1, 0, 0);
        bean->setPosition(Global::randFloat(100, map.width - 100), Global::randFloat(100, map.height - 100));
        layer->appendFood(bean);
    }
    for (int i = 0; i < 30; ++i) director->mainLoop(kDt);  // new segments find their places
    if (layer->player) {
        layer->player->unschedule("spellInvincible");
        layer->player->setInvincible(true);
    }
    return layer;
}

long liveSegments(GameLayer* layer) {
    long segments = layer->player ? layer->player->getLength() : 0;
    for (const auto& snake : layer->ai->enemies) segments += snake->getLength();
    return segments;
}

void BM_WorldScale(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    eng::Director* director = eng::Director::getInstance();
    GameLayer* layer = nullptr;
    double seconds = 0;
    long segmentFrames = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerWorld == 0) layer = startWorld(scale);
        if (Snake* player = layer->player.get()) player->setNextDir(player->getCurDir().rotateByAngle(0.1f));
        const long segments = liveSegments(layer);
        auto start = std::chrono::steady_clock::now();
        director->mainLoop(kDt);
        auto end = std::chrono::steady_clock::now();
        double took = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(took);
        seconds += took;
        segmentFrames += segments;
    }
    state.counters["seg_ns"] = segmentFrames > 0 ? seconds * 1e9 / static_cast<double>(segmentFrames) : 0;
    state.counters["snakes"] = static_cast<double>(layer->ai->enemies.size() + (layer->player ? 1 : 0));
    state.counters["segments"] = static_cast<double>(liveSegments(layer));
    state.counters["food"] = static_cast<double>(layer->foods.size());
}

BENCHMARK(BM_WorldScale)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
