// Touch dispatch in a 2,000-node scene with 60 listeners (menus, buttons, a joystick): a full
// began / 4 moves / ended stream, and a began that nobody claims (every listener asked).

#include <benchmark/benchmark.h>

#include "EngineBenchSupport.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Layer.h"

using namespace eng;

namespace {

void buildScene(int nodes, int listeners) {
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    auto world = Layer::create();
    auto hud = Layer::create();
    scene->addChild(world);
    scene->addChild(hud, 1);
    // These quads have no listeners and only make the scene graph larger.
    for (int i = 0; i < nodes; ++i) world->addChild(enginebench::QuadNode::create(), i % 5);
    for (int i = 0; i < listeners; ++i) {
        auto button = enginebench::QuadNode::create();
        // With a 32 px box centred on its position, button i spans x from 30i - 16 to 30i + 16 and
        // y from 84 to 116, so neighbours overlap by 2 px.
        button->setPosition(static_cast<float>(30 * i), 100);
        hud->addChild(button, i % 3);
        auto listener = TouchListener::create();
        listener->setSwallowTouches(true);
        // Like a button: claim only a touch inside its own box.
        Node* target = button.get();
        // The bounding box is in the parent's space, so the touch is converted to that space
        // first. The captured pointer is raw and owns nothing: the button must outlive any call.
        listener->onTouchBegan = [target](Touch* touch, Event*) {
            return target->getBoundingBox().containsPoint(
                target->getParent()->convertToNodeSpace(touch->getLocation()));
        };
        listener->onTouchMoved = [](Touch*, Event*) {};
        listener->onTouchEnded = [](Touch*, Event*) {};
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button.get());
    }
    director->runWithScene(scene);
}

void BM_TouchStream(benchmark::State& state) {
    buildScene(2000, 60);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Only button 0 (x from -16 to 16) contains this point, as button 1 starts at x = 14. It has
    // the lowest z-order and was added first.
    Vec2 onFirstButton(0, 100);  // the last one asked, in the worst case
    // There is no warm-up, so whatever the first stream allocates is spread over the iterations.
    long before = enginebench::allocationCount().load();
    for (auto _ : state) {
        dispatcher->handleTouchBegan(0, onFirstButton);
        for (int i = 1; i <= 4; ++i)
            dispatcher->handleTouchMoved(0, onFirstButton + Vec2(static_cast<float>(i), 0));
        // Ending the touch frees id 0 for the next iteration's began. One iteration is six
        // dispatcher calls, and the counter is per stream, not per call.
        dispatcher->handleTouchEnded(0, onFirstButton);
    }
    state.counters["allocs/stream"] = static_cast<double>(enginebench::allocationCount().load() - before) /
                                      static_cast<double>(state.iterations());
    Director::getInstance()->shutdown();
}
BENCHMARK(BM_TouchStream)->Unit(benchmark::kMicrosecond);

void BM_UnclaimedTouch(benchmark::State& state) {
    buildScene(2000, 60);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        // Outside every box, since the last button ends at x = 1786 and all end at y = 116, so
        // each callback asked returns false.
        dispatcher->handleTouchBegan(0, Vec2(1900, 1000));
        dispatcher->handleTouchEnded(0, Vec2(1900, 1000));
    }
    Director::getInstance()->shutdown();
}
BENCHMARK(BM_UnclaimedTouch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
