// Timers and per-frame updates: remainders, delays, repeats, order, pausing, changes mid-tick.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/core/Scheduler.h"

using namespace eng;
using enginetest::EngineTest;
using enginetest::RecordingNode;

// Drives the scheduler through the director in steps of 1/60 s and checks how often, at which
// frame and in what order callbacks run. A test registers lambdas on a node in the scene, or on a
// plain address, then lets frames(n) pass and compares counts. The lambdas write to locals of the
// test body by reference, so no frame may run them once those locals are gone.
class SchedulerTimers : public EngineTest {
protected:
    RefPtr<Node> addNode() {
        auto node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(SchedulerTimers, RepeatingTimersKeepTheirRemainder) {
    struct Case {
        float interval;
        int frames;
        int expected;
    };
    // 0.03 s at 60 frames a second: 0.0333 per two frames; the remainders add up to extra firings.
    const Case cases[] = {
        {0.03f, 60, 33}, {0.1f, 60, 10}, {0.25f, 61, 4}, {1.0f / 60.0f, 60, 60}, {0.01f, 6, 10}};
    // The 0.01 s case needs several firings in one frame: six frames are 0.1 s and owe ten calls.
    for (const Case& c : cases) {
        auto node = addNode();
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, "t");
        frames(c.frames);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval;
        // The timer refers to this round's fired, so the node has to leave before the next round's
        // frames run.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTimers, DelayThenIntervalThenRepeatCount) {
    auto node = addNode();
    std::vector<unsigned> firedAt;
    unsigned frame = 0;
    // First after 0.5 s, then every 0.25 s, 3 times in all.
    node->schedule([&](float) { firedAt.push_back(frame); }, 0.25f, 2, 0.5f, "t");
    // The callback reads frame by reference: 0.5 s is frame 30, and 0.25 s adds 15 for 45 and 60.
    // Running on to 120 would expose a fourth call.
    for (frame = 1; frame <= 120; ++frame) frames(1);
    EXPECT_EQ(firedAt, (std::vector<unsigned>{30, 45, 60}));
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTimers, OneShotFiresOnceAndEveryFrameTimerGetsDt) {
    auto node = addNode();
    int once = 0;
    float lastDt = 0;
    int each = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.2f, "once");
    node->schedule(
        [&](float dt) {
            ++each;
            lastDt = dt;
        },
        "each");
    // Eleven frames are 0.183 s, short of 0.2 s; the twelfth reaches it. The unlimited timer runs
    // in 11 + 1 + 30 = 42.
    frames(11);
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    frames(30);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(each, 42);
    EXPECT_FLOAT_EQ(lastDt, enginetest::kFrame);
}

TEST_F(SchedulerTimers, UpdatesRunBeforeTimersEachInScheduleOrder) {
    std::vector<std::string> order;
    auto a = RecordingNode::create("a");
    auto b = RecordingNode::create("b");
    scene->addChild(a);
    scene->addChild(b);
    // Timers are registered before updates and b before a, so neither child order nor overall
    // registration order gives the expected sequence by accident.
    b->schedule([&](float) { order.push_back("timer b"); }, "t");
    a->schedule([&](float) { order.push_back("timer a"); }, "t");
    b->onUpdate = [&](float) { order.push_back("update b"); };
    a->onUpdate = [&](float) { order.push_back("update a"); };
    b->scheduleUpdate();
    a->scheduleUpdate();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update b", "update a", "timer b", "timer a"}));
}

TEST_F(SchedulerTimers, PausedTargetsGatherNoTime) {
    auto node = addNode();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.5f, "t");
    // 20 frames before the pause and 9 after make 0.483 s; one more completes 0.5 s.
    frames(20);
    node->pause();
    frames(100);
    node->resume();
    frames(9);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTimers, CallbacksMayUnscheduleRescheduleAndAdd) {
    auto node = addNode();
    int selfStopping = 0, added = 0, replaced = 0, original = 0;
    node->schedule(
        [&](float) {
            if (++selfStopping == 3) node->unschedule("stop");
        },
        "stop");
    node->schedule(
        [&](float) {
            ++original;
            // Same key again: the new callback takes over from the next firing.
            node->schedule([&](float) { ++replaced; }, "swap");
            node->schedule([&](float) { ++added; }, "added");
        },
        "swap");
    frames(5);
    EXPECT_EQ(selfStopping, 3);
    EXPECT_EQ(original, 1);
    EXPECT_EQ(replaced, 4);
    EXPECT_EQ(added, 4);  // started with the frame after it was added
}

TEST_F(SchedulerTimers, NonNodeTargetsAndUnscheduleAll) {
    Scheduler* scheduler = director()->getScheduler();
    int owner = 0;
    int fired = 0;
    // The int's address serves as the target's identity. Interval 0 fires once a frame, so three
    // frames give 3 and the paused ones add nothing.
    scheduler->schedule([&](float) { ++fired; }, &owner, 0.0f, false, "k");
    frames(3);
    scheduler->pauseTarget(&owner);
    frames(3);
    EXPECT_TRUE(scheduler->isTargetPaused(&owner));
    scheduler->unscheduleAllForTarget(&owner);
    EXPECT_FALSE(scheduler->isScheduled("k", &owner));
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTimers, UnscheduledAndScheduledAgainInOneTickRunsOncePerFrame) {
    auto node = RecordingNode::create("n");
    scene->addChild(node);
    node->scheduleUpdate();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t");
    node->onUpdate = [&](float) {
        // Swapping in each frame would keep dropping the timer before its first call, since
        // updates run ahead of timers.
        if (node->updates != 1) return;
        node->unscheduleAllCallbacks();  // update and timer
        node->scheduleUpdate();
        node->schedule([&](float) { ++fired; }, "t");
    };
    frames(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(fired, 2);  // the new timer starts with the next frame
    EXPECT_EQ(director()->getScheduler()->getUpdateCount(), 1u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 1u);
}
