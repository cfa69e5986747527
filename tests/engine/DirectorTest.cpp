// The frame's order of steps, scene changes, stopped animation, and menus driven by touches.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Backend.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ToggleMenuItem.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::RecordingNode;

namespace {
// Stands in for the platform side of a frame. It writes to the same log as the scenes and
// callbacks, so one vector shows how the Director's steps interleave.
class FakeBackend : public Backend {
public:
    explicit FakeBackend(std::vector<std::string>* log) : log_(log) {}
    void pollInput(Director&) override {
        log_->push_back("input");
        // Runs inside the input step, after its entry is written, which lets a test act as if the
        // input had caused something.
        if (onInput) onInput();
    }
    bool shouldRender(Director&) override { return renders; }
    void render(Director&, Scene* scene) override {
        // The Director may pass no scene, so the name is read after a null check.
        log_->push_back("render " + (scene ? scene->getName() : std::string("none")));
    }
    void frameEnded(Director&) override { log_->push_back("end"); }
    std::function<void()> onInput;
    bool renders = true;

private:
    // Borrowed from the test, which must keep it alive for as long as the backend is set.
    std::vector<std::string>* log_;
};

// A scene that logs its enter and exit and when it is freed.
class LoggingScene : public Scene {
public:
    static RefPtr<LoggingScene> create(const std::string& name, std::vector<std::string>* log) {
        RefPtr<LoggingScene> scene(new LoggingScene());
        scene->init();
        scene->setName(name);
        // The hooks below use log_ without a null check, so it has to be set before the scene is
        // run.
        scene->log_ = log;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + " enter");
    }
    void onExit() override {
        // Written before the base class takes the scene down, whereas the enter entry is written
        // after the base has finished.
        log_->push_back(getName() + " exit");
        Scene::onExit();
    }

protected:
    // Protected, so a scene is released through its RefPtr and not deleted directly. The log must
    // outlive the last reference.
    ~LoggingScene() override { log_->push_back(getName() + " freed"); }

private:
    std::vector<std::string>* log_ = nullptr;
};
}  // namespace

class Frame : public EngineTest {
protected:
    void TearDown() override {
        // The FakeBackend is a local of the test body and already gone here, so the Director must
        // let go of it before shutdown() runs.
        director()->setBackend(nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(Frame, StepsRunInTheirFixedOrder) {
    FakeBackend backend(&log);
    director()->setBackend(&backend);
    scene->setName("s");
    auto node = RecordingNode::create("n");
    scene->addChild(node);
    node->onUpdate = [&](float) { log.push_back("update"); };
    node->scheduleUpdate();
    node->schedule([&](float) { log.push_back("timer"); }, "t");
    node->runAction(CallFunc::create([&] { log.push_back("action"); }));
    // Posted during the input step and expected in the same frame, ahead of the updates: the queue
    // is drained after polling.
    backend.onInput = [&] { MainThreadQueue::getInstance().post([&] { log.push_back("queue"); }); };
    frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"input", "queue", "update", "timer", "action", "render s", "end"}));
}

TEST_F(Frame, ReplaceSceneSwapsAtStepFiveAndFreesTheOldAfterTheFrame) {
    FakeBackend backend(&log);
    director()->setBackend(&backend);
    director()->replaceScene(LoggingScene::create("first", &log));
    frames(1);
    // Drops the entries written while the first scene came in, so that the log covers just the
    // frame of the change.
    log.clear();
    auto second = LoggingScene::create("second", &log);
    auto changer = Node::create();
    director()->getRunningScene()->addChild(changer);
    // With a delay of 0 the timer fires in the next frame. It calls replaceScene from inside the
    // old scene, which is why that scene has to survive until the frame is over. The new scene is
    // already the one rendered in that frame.
    changer->scheduleOnce([&](float) { director()->replaceScene(second); }, 0.0f, "go");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "first exit", "second enter", "render second", "end",
                                             "first freed"}));
    EXPECT_EQ(director()->getRunningScene(), second.get());
}

TEST_F(Frame, PushAndPopKeepTheSceneUnderneath) {
    auto base = LoggingScene::create("base", &log);
    director()->replaceScene(base);
    frames(1);
    // The Director gets the sole reference to this scene, so popping it frees it. The base scene
    // is kept underneath, enters a second time and is never logged as freed.
    director()->pushScene(LoggingScene::create("over", &log));
    frames(1);
    director()->popScene();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"base enter", "base exit", "over enter", "over exit",
                                             "base enter", "over freed"}));
}

TEST_F(Frame, StoppedAnimationOnlyPollsAndDrainsTheQueue) {
    FakeBackend backend(&log);
    director()->setBackend(&backend);
    auto node = RecordingNode::create("n");
    scene->addChild(node);
    node->scheduleUpdate();
    director()->stopAnimation();
    // Queued before the first of the two frames, so it appears once, after that frame's input.
    // Neither frame shows a render entry.
    MainThreadQueue::getInstance().post([&] { log.push_back("queue"); });
    frames(2);
    // The Director is shared by all tests, so its animation is turned on again before the checks.
    director()->startAnimation();
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "queue", "end", "input", "end"}));
}

TEST_F(Frame, DesignSizeAndScenesFillIt) {
    EXPECT_EQ(director()->getWinSize(), Size(1920, 1080));
    EXPECT_EQ(director()->getVisibleSize(), Size(1920, 1080));
    EXPECT_EQ(scene->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2::ZERO);
}

// Builds items that log their name when activated, and sends taps through the dispatcher as a
// platform would.
class Menus : public EngineTest {
protected:
    RefPtr<MenuItem> item(const std::string& name, Vec2 pos) {
        auto it = MenuItem::create([this, name](Ref*) { log.push_back(name); });
        // The item has no image to take its size from. At (200, 200) it covers x 150 to 250 and y
        // 175 to 225.
        it->setContentSize(Size(100, 50));
        it->setPosition(pos);
        return it;
    }
    void tap(Vec2 at, Vec2 upAt) {
        // There is no move in between, so a different `upAt` is noticed when the finger lifts.
        dispatcher()->handleTouchBegan(0, at);
        dispatcher()->handleTouchEnded(0, upAt);
    }
    std::vector<std::string> log;
};

TEST_F(Menus, TapActivatesTheItemUnderTheFingerOnly) {
    auto play = item("play", Vec2(200, 200));
    auto quit = item("quit", Vec2(600, 200));
    auto menu = Menu::create(play, quit);
    // A new menu sits at the centre of the screen. Moving it to the origin makes the item
    // positions equal to scene positions.
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    tap(Vec2(210, 210), Vec2(210, 210));
    tap(Vec2(600, 180), Vec2(900, 900));  // slid off: nothing
    tap(Vec2(10, 10), Vec2(600, 200));    // went down on nothing: not claimed
    // The last tap would hit this item squarely, so the missing entry comes from it being
    // disabled.
    quit->setEnabled(false);
    tap(Vec2(600, 200), Vec2(600, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"play"}));
    EXPECT_FALSE(play->isSelected());
}

TEST_F(Menus, PressedItemThatShrinksKeepsTheFingerNearItsEdge) {
    auto button = item("button", Vec2(500, 500));
    auto menu = Menu::create(button);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    dispatcher()->handleTouchBegan(0, Vec2(548, 500));
    // The half width drops from 50 to 45, so the right edge moves from 550 to 545. The finger at
    // 549 is now outside the scaled item, yet the press must hold and the lift must count.
    button->setScale(0.9f);  // what a press animation does
    dispatcher()->handleTouchMoved(0, Vec2(549, 501));
    EXPECT_TRUE(button->isSelected());
    dispatcher()->handleTouchEnded(0, Vec2(549, 501));
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));
}

TEST_F(Menus, NewMenuIsCentredAndSwallowsItsTouches) {
    auto centre = item("centre", Vec2::ZERO);
    auto menu = Menu::create(centre);
    scene->addChild(menu);
    auto behind = TouchListener::create();
    behind->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("behind");
        return true;
    };
    // Fixed priority 1 comes after the scene's nodes, so this listener hears a touch once the menu
    // has let it pass.
    dispatcher()->addEventListenerWithFixedPriority(behind, 1);
    // The first tap hits the item and is swallowed. The second misses it, so the menu passes it on
    // to the listener behind.
    tap(Vec2(960, 540), Vec2(960, 540));
    tap(Vec2(100, 100), Vec2(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"centre", "behind"}));
}

TEST_F(Menus, ToggleItemSwitchesSubItemsThenCallsBack) {
    auto on = MenuItem::create();
    on->setContentSize(Size(80, 40));
    auto off = MenuItem::create();
    off->setContentSize(Size(80, 40));
    std::vector<unsigned> seen;
    // The sender is the toggle itself. It has already switched when the callback runs, so the
    // first tap reports index 1 and the second 0.
    RefPtr<ToggleMenuItem> toggle = ToggleMenuItem::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<ToggleMenuItem*>(sender)->getSelectedIndex()); }, on,
        off);
    toggle->setPosition(500, 500);
    auto menu = Menu::create(toggle);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    EXPECT_EQ(toggle->getSelectedItem(), on.get());
    // The toggle takes over the size of its selected item, which gives it an area to tap.
    EXPECT_EQ(toggle->getContentSize(), Size(80, 40));
    tap(Vec2(500, 500), Vec2(500, 500));
    tap(Vec2(500, 500), Vec2(500, 500));
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), off.get());
    // Just the selected item hangs under the toggle; the other one has no parent.
    EXPECT_EQ(off->getParent(), toggle.get());
    EXPECT_EQ(on->getParent(), nullptr);
}
