// One engine frame over 2,000 sprite-like nodes: per-frame updates that move and turn every
// node, then the visit that computes every quad (no rasterising). Reports allocations per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "EngineBenchSupport.h"
#include "engine/scene/Layer.h"

using namespace eng;
using enginebench::QuadNode;

namespace {

class MovingQuad : public QuadNode {
public:
    static RefPtr<MovingQuad> create(float phase) {
        RefPtr<MovingQuad> node(new MovingQuad());
        node->setContentSize(Size(32, 32));
        node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        node->phase_ = phase;
        return node;
    }
    void update(float dt) override {
        phase_ += dt;
        setPosition(getPositionX() + std::cos(phase_), getPositionY() + std::sin(phase_));
        setRotation(getRotation() + 90.0f * dt);
    }

private:
    float phase_ = 0.0f;
};

// A battle-like tree: a world layer holding 2,000 nodes in 100 snakes of 20 segments.
void buildWorld(int nodes) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    auto world = Layer::create();
    scene->addChild(world);
    RefPtr<Node> group;
    for (int i = 0; i < nodes; ++i) {
        if (i % 20 == 0) {
            group = Node::create();
            world->addChild(group, i % 3);
        }
        auto quad = MovingQuad::create(static_cast<float>(i));
        quad->setPosition(static_cast<float>(i % 1920), static_cast<float>((i * 7) % 1080));
        group->addChild(quad, -(i % 20));
        quad->scheduleUpdate();
    }
    director->runWithScene(scene);
}

void BM_EngineFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    enginebench::VisitOnlyBackend backend;
    director->setBackend(&backend);
    buildWorld(static_cast<int>(state.range(0)));
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) director->mainLoop(dt);  // warm up the reserved lists

    long before = enginebench::allocationCount().load();
    for (auto _ : state) director->mainLoop(dt);
    long allocations = enginebench::allocationCount().load() - before;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(state.range(0));

    director->setBackend(nullptr);
    director->shutdown();
}
BENCHMARK(BM_EngineFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The visit alone (step 6 without pixels) of a static tree.
void BM_VisitOnly(benchmark::State& state) {
    Director* director = Director::getInstance();
    buildWorld(static_cast<int>(state.range(0)));
    Scene* scene = director->getRunningScene();
    for (auto _ : state) scene->visit(enginebench::noRenderer(), Transform::IDENTITY);
    director->shutdown();
}
BENCHMARK(BM_VisitOnly)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Leaving a battle: the whole tree exits, is cleaned up (updates, timers, actions) and freed.
void BM_TearDown(benchmark::State& state) {
    Director* director = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        buildWorld(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        director->shutdown();
    }
}
BENCHMARK(BM_TearDown)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
