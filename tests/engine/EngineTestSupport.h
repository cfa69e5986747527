#pragma once
// Shared by the engine tests: a running scene on the real Director, frames stepped by hand, and
// a node that records when it is drawn, updated and freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60.0f;

// draw() never touches the renderer in these tests, so any storage stands in for one.
inline eng::Renderer& noRenderer() {
    alignas(16) static unsigned char storage[64];
    return *reinterpret_cast<eng::Renderer*>(storage);
}

class RecordingNode : public eng::Node {
public:
    static eng::RefPtr<RecordingNode> create(std::string name, std::vector<std::string>* log = nullptr,
                                             int* freed = nullptr) {
        eng::RefPtr<RecordingNode> node(new RecordingNode());
        node->setName(std::move(name));
        node->log_ = log;
        node->freed_ = freed;
        return node;
    }
    void draw(eng::Renderer&, const eng::Transform&) override {
        if (log_) log_->push_back(getName());
    }
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(dt);
    }
    int updates = 0;
    std::function<void(float)> onUpdate;

protected:
    ~RecordingNode() override {
        if (freed_) ++*freed_;
    }

private:
    std::vector<std::string>* log_ = nullptr;
    int* freed_ = nullptr;
};

// Each test gets a fresh running scene; everything is stopped and freed afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->shutdown();  // whatever an earlier test left running
        scene = eng::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->shutdown(); }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }

    eng::RefPtr<eng::Scene> scene;
};

}  // namespace enginetest
