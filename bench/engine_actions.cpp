// 1,000 running actions: eased moves, fades and scales in sequences and spawns, repeated
// forever, stepped once a frame (step 4), plus churn of short actions started and finishing.

#include <benchmark/benchmark.h>

#include "EngineBenchSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/ActionManager.h"

using namespace eng;

namespace {

// The index picks one of four kinds, so 1,000 nodes carry 250 of each. A pass ends where the next
// can begin, so nothing drifts: the moves add 50 and then -50, the turn is a whole circle, and the
// fades, scales and tints end on fixed values.
RefPtr<Action> makeLoop(int i) {
    switch (i % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(EaseSineIn::create(MoveBy::create(0.7f, Vec2(50, 0))),
                                 EaseSineOut::create(MoveBy::create(0.7f, Vec2(-50, 0)))));
        case 1:
            return RepeatForever::create(
                Sequence::create(FadeTo::create(0.4f, 80), FadeTo::create(0.4f, 255)));
        case 2:
            // Both branches last 1.0 s, the scaling as 0.5 + 0.5 s, so neither waits for the other
            // before the repeat.
            return RepeatForever::create(
                Spawn::create(RotateBy::create(1.0f, 360),
                              Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.2f)),
                                               EaseBackIn::create(ScaleTo::create(0.5f, 1.0f)))));
        default:
            return RepeatForever::create(Sequence::create(DelayTime::create(0.25f),
                                                          TintTo::create(0.25f, 255, 0, 0),
                                                          TintTo::create(0.25f, 255, 255, 255)));
    }
}

void BM_ActionStep(benchmark::State& state) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto node = enginebench::QuadNode::create();
        scene->addChild(node);
        node->runAction(makeLoop(i));
    }
    ActionManager* actions = director->getActionManager();
    const float dt = 1.0f / 60.0f;
    // Ten steps cover about 0.17 s, less than the shortest action here (0.25 s), so the first
    // switches inside the sequences fall in the counted loop.
    for (int i = 0; i < 10; ++i) actions->update(dt);

    // Read after setup and warm-up, which keeps the building of the actions out of the count.
    long before = enginebench::allocationCount().load();
    for (auto _ : state) actions->update(dt);
    state.counters["allocs/frame"] = static_cast<double>(enginebench::allocationCount().load() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["actions"] = static_cast<double>(actions->getNumberOfRunningActions());
    director->shutdown();
}
BENCHMARK(BM_ActionStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Pop-up style churn: 20 new 0.3 s eased scales a frame over 1,000 nodes (about 360 running).
void BM_ActionChurn(benchmark::State& state) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 1000; ++i) {
        nodes.push_back(enginebench::QuadNode::create());
        scene->addChild(nodes.back());
    }
    ActionManager* actions = director->getActionManager();
    size_t next = 0;
    for (auto _ : state) {
        // Creating and starting the actions is timed along with the step. A 0.3 s scale spans
        // about 18 frames, hence 18 x 20 = 360 running once starts and finishes balance.
        for (int i = 0; i < 20; ++i) {
            nodes[next]->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
            // Round robin: a node's turn comes again after 1000 / 20 = 50 frames, about 0.83 s,
            // when its last scale is long over, so scales don't pile up on a node.
            next = (next + 1) % nodes.size();
        }
        actions->update(1.0f / 60.0f);
    }
    state.counters["running"] = static_cast<double>(actions->getNumberOfRunningActions());
    director->shutdown();
}
BENCHMARK(BM_ActionChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
