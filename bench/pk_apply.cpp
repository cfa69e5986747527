// One relay reply of a PK room applied to the world: nine 20-segment states parsed and checked
// and each steering the remote snake it belongs to (the world already holds all nine). The
// counter segmentsBuilt is 0 when the nine snakes kept every segment they were built with.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStates = 9, kLength = 20;

// What a room of ten relays to one player: the other nine, as the game writes them.
std::string roomReply(int turn) {
    std::string text = "[";
    for (int i = 0; i < kStates; ++i) {
        UserInfo::InitRealSnakeInfo s;
        s.uid = "player" + std::to_string(i);
        s.name = "Player " + std::to_string(i);
        s.roomId = "7";
        s.playerId = 1 + i;
        s.len = kLength;
        const float a = 0.3f * static_cast<float>(i + turn);
        s.dirX = std::cos(a);
        s.dirY = std::sin(a);
        const float x = 1000.0f + 900.0f * static_cast<float>(i), y = 2600.0f;
        for (int k = 0; k < 6 * kLength; ++k) {
            s.posXList.push_back(static_cast<int>(x - s.dirX * 8 * k));
            s.posYList.push_back(static_cast<int>(y - s.dirY * 8 * k));
        }
        s.updateTime = 1767225600u + turn;
        text += (i ? "," : "") + NetworkUtil::stateJson(s);
    }
    return text + "]";
}

size_t segmentsOf(const GameLayer& world) {
    size_t n = 0;
    for (const auto& snake : world.realSnakes) n += snake->getBodies().size();
    return n;
}

void BM_ApplyRelayReply(benchmark::State& state) {
    prepareBattleProcess("pk_apply_bench");
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");  // the overlay's pictures
    UserInfo* profile = UserInfo::getInstance();
    profile->uid = "me";
    profile->name = "Bench";
    profile->chosenSkin = 3;
    profile->playMode = UserInfo::PlayMode::PK;
    eng::Director* director = eng::Director::getInstance();
    auto scene = GameScene::create();
    director->runWithScene(scene);
    director->mainLoop(kDt);
    auto* world = dynamic_cast<GameLayer*>(scene->getChildByTag(1));
    NetworkUtil* net = NetworkUtil::getInstance();
    // The first reply lifts the overlay and builds the nine snakes; the rest only steer them.
    const std::string first = roomReply(0), steering[2] = {roomReply(1), roomReply(2)};
    net->receiveInfo(first);
    if (!world || world->realSnakes.size() != kStates) {
        state.SkipWithError("the nine remote snakes were not built");
        return;
    }
    const size_t segments = segmentsOf(*world);
    const SnakeNode* head = world->realSnakes[0]->getBodies()[0].get();
    size_t turn = 0;
    for (auto _ : state) net->receiveInfo(steering[turn++ & 1]);
    const bool sameSegments = segmentsOf(*world) == segments && world->realSnakes[0]->getBodies()[0].get() == head;
    state.counters["segmentsBuilt"] = sameSegments ? 0.0 : double(segmentsOf(*world));
    state.counters["replyBytes"] = double(steering[0].size());
    director->shutdown();
}
BENCHMARK(BM_ApplyRelayReply)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
