// Actions: exact timing at 60 frames a second, eases, composites, tags, stopping from inside.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/ActionManager.h"

using namespace eng;
using enginetest::EngineTest;

// Every test gets a node already inside the running scene, so an action started on it advances by
// 1/60 s with each frame stepped through frames().
class Actions : public EngineTest {
protected:
    void SetUp() override {
        // The base creates and runs `scene`, so it must come before the addChild below.
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    // A second reference beside the scene's. It keeps the node readable after a removal, and the
    // RemoveSelf test has to drop it to let the node go.
    RefPtr<Node> node;
};

// Each frame covers 120/60 = 2 units of x, so 30 frames give 60. The action must still be running
// after frame 59 and be gone after frame 60. The halfway value gets a tolerance because it comes
// from summed float steps, while the end value must match exactly.
TEST_F(Actions, OneSecondMoveEndsOnTheSixtiethFrame) {
    node->runAction(MoveBy::create(1.0f, Vec2(120, -60)));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    frames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(120, -60));
}

TEST_F(Actions, EachKindReachesItsEndValue) {
    node->setPosition(10, 10);
    // The five actions share a length of 0.5 s, so all end on frame 30. The rotation is expected
    // at 450, not reduced to 90.
    node->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(100, 200)), ScaleTo::create(0.5f, 2.0f, 3.0f),
                                  FadeTo::create(0.5f, 100), RotateBy::create(0.5f, 450.0f),
                                  TintTo::create(0.5f, 10, 20, 30)));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_FLOAT_EQ(node->getRotation(), 450.0f);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // ScaleBy multiplies what the first part left: 2 becomes 1 and 3 becomes 1.5. Three steps of
    // 0.1 s take 18 frames, and the fade ends at 255 although the opacity started from 100.
    node->runAction(
        Sequence::create(ScaleBy::create(0.1f, 0.5f), FadeOut::create(0.1f), FadeIn::create(0.1f)));
    frames(18);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    EXPECT_EQ(node->getOpacity(), 255);
}

// From 350 to 10 the short way is +20 degrees, so the halfway point is 360 and the end is 370. The
// angle is not wrapped back to 10.
TEST_F(Actions, RotateToTakesTheShortWayRound) {
    node->setRotation(350.0f);
    node->runAction(RotateTo::create(0.5f, 10.0f));
    frames(15);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3);
    frames(15);
    EXPECT_NEAR(node->getRotation(), 370.0f, 1e-3);
}

TEST_F(Actions, EasesShapeProgress) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table may not capture anything.
        RefPtr<ActionInterval> (*make)(RefPtr<ActionInterval>);
        // Expected share of the distance after 15 and after 30 of the 60 frames.
        float atQuarter;
        float atHalf;
    };
    const float s = 1.70158f;
    // Negative until t reaches s / (s + 1), about 0.63. At 0.25 it gives about -0.064, so the node
    // should stand near x = -6.4.
    auto backIn = [s](float t) { return t * t * ((s + 1) * t - s); };
    // The mirror of backIn: backOut(t) equals 1 - backIn(1 - t). At 0.25 it is already about
    // 0.817.
    auto backOut = [s](float t) {
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    };
    // The last two rows take a rate of 2: ease-in gives t squared (0.25 becomes 0.0625), ease-out
    // the square root (0.25 becomes 0.5).
    const Case cases[] = {
        {"EaseSineIn",
         [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseSineIn::create(a); },
         1 - std::cos(0.25f * kPi / 2), 1 - std::cos(0.5f * kPi / 2)},
        {"EaseSineOut",
         [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseSineOut::create(a); },
         std::sin(0.25f * kPi / 2), std::sin(0.5f * kPi / 2)},
        {"EaseBackIn",
         [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseBackIn::create(a); },
         backIn(0.25f), backIn(0.5f)},
        {"EaseBackOut",
         [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseBackOut::create(a); },
         backOut(0.25f), backOut(0.5f)},
        {"EaseIn2", [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseIn::create(a, 2); },
         0.0625f, 0.25f},
        {"EaseOut2", [](RefPtr<ActionInterval> a) -> RefPtr<ActionInterval> { return EaseOut::create(a, 2); },
         0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MoveBy is relative and the previous case left the node at 100, so without this reset
        // every later expectation would be off.
        node->setPositionX(0);
        node->runAction(c.make(MoveBy::create(1.0f, Vec2(100, 0))));
        frames(15);
        EXPECT_NEAR(node->getPositionX(), 100 * c.atQuarter, 1e-2);
        frames(15);
        EXPECT_NEAR(node->getPositionX(), 100 * c.atHalf, 1e-2);
        frames(30);
        EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Back-in dips below the start first; back-out overshoots the end.
    EXPECT_LT(backIn(0.25f), 0.0f);
    // The table stops at the half, so the overshoot is checked on the formula itself:
    // backOut(0.75) is about 1.064.
    EXPECT_GT(backOut(0.75f), 1.0f);
}

TEST_F(Actions, SequenceCallsBackInOrderAtTheRightFrames) {
    std::vector<std::pair<std::string, unsigned>> calls;
    unsigned frame = 0;
    auto mark = [&](const char* what) {
        // `what` is copied because the parameter is gone once mark() returns. `calls` and `frame`
        // are captured by reference, so the frame number is read when the callback fires.
        return CallFunc::create([&, what] { calls.push_back({what, frame}); });
    };
    // The null entry in the middle must not cut the list short: the move and the last callback are
    // still expected.
    node->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("half"), nullptr,
                                     MoveBy::create(0.25f, Vec2(10, 0)), mark("moved")));
    // `frame` is set before the frame runs, so a callback records the frame it fires in. The start
    // mark fires in frame 1, 0.5 s ends on frame 30 and 0.75 s on frame 45. The 15 frames after
    // that must add no call.
    for (frame = 1; frame <= 60; ++frame) frames(1);
    using Call = std::pair<std::string, unsigned>;
    EXPECT_EQ(calls, (std::vector<Call>{{"start", 1}, {"half", 30}, {"moved", 45}}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    // A 0.01 s move ends inside the first frame; the rest of that frame already moves y.
    node->runAction(Sequence::create(MoveBy::create(0.01f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 100))));
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    // The first frame lasts about 0.01667 s. The x move uses 0.01 of it, which leaves 0.00667 s of
    // the 0.1 s y move, so y is about 6.67.
    EXPECT_NEAR(node->getPositionY(), 100 * (enginetest::kFrame - 0.01f) / 0.1f, 1e-3);
}

TEST_F(Actions, RepeatAndRepeatForeverRoundsDoNotDrift) {
    int rounds = 0;
    // One round takes 6 frames, so the third ends on frame 18. The other 42 frames must not add a
    // fourth.
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })), 3));
    frames(60);
    EXPECT_EQ(rounds, 3);

    int forever = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.03f), CallFunc::create([&] { ++forever; }))));
    // A round lasts 1.8 frames. If the time left over at its end were dropped, each round would
    // take 2 whole frames and the count would be 300.
    frames(600);  // 10 s: exactly 333 rounds of 0.03 s
    EXPECT_EQ(forever, 333);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 2));
    std::vector<bool> seen;
    // Each blink lasts 30 frames. The samples fall on frames 10, 20, 40, 50 and 60, and the last
    // one is taken after the action has ended.
    for (int step : {10, 10, 20, 10, 10}) {
        frames(step);
        seen.push_back(node->isVisible());
    }
    // Hidden in the first half of each blink, shown in the second, visible after the end.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true}));
    // Stopping early must restore the visibility from before the blink, which is hidden here,
    // rather than simply show the node.
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 3));
    frames(10);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

TEST_F(Actions, StopByTagAndStopAll) {
    auto tagged = MoveBy::create(1.0f, Vec2(60, 0));
    tagged->setTag(5);
    node->runAction(tagged);
    node->runAction(RotateBy::create(1.0f, 60));
    EXPECT_EQ(node->getActionByTag(5), tagged.get());
    // Both actions change by 1 a frame. The move is stopped at x = 10 and stays there, while the
    // rotation goes on to 20, so stopping by tag leaves the other action alone.
    frames(10);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 20.0f, 1e-3);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfEndsTheSequenceAndFreesAfterTheFrame) {
    int after = 0;
    // Used merely as a lookup key once the node may be gone; the test never dereferences it.
    Node* raw = node.get();
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    // Without this the fixture's reference would keep the node alive past its removal.
    node.reset();
    // 0.1 s ends on the sixth frame, in which the node leaves the scene. The callback placed after
    // RemoveSelf must not run.
    frames(6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(raw), 0u);
}

TEST_F(Actions, CallbackStoppingOtherActionsAndStartingNewOnes) {
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         other->stopAllActions();
                                         other->runAction(MoveBy::create(1.0f, Vec2(0, 60)));
                                     })));
    // 0.05 s ends on frame 3. The other node has taken its third step by the time the callback
    // stops it, hence x = 3.
    frames(3);
    EXPECT_NEAR(other->getPositionX(), 3.0f, 1e-3);
    EXPECT_FLOAT_EQ(other->getPositionY(), 0.0f);  // the new move begins with the next frame
    frames(1);
    EXPECT_NEAR(other->getPositionY(), 1.0f, 1e-3);
}

TEST_F(Actions, ClonesRunIndependently) {
    auto move = MoveBy::create(0.5f, Vec2(30, 0));
    auto seq = Sequence::create(move, EaseBackOut::create(ScaleTo::create(0.5f, 2.0f)));
    // Cloned before either copy runs. The twin must end like the node, so the copies may not share
    // progress, the eased inner action included.
    auto copy = seq->clone();
    node->runAction(seq);
    auto twin = Node::create();
    scene->addChild(twin);
    twin->runAction(copy);
    frames(60);
    EXPECT_EQ(twin->getPosition(), node->getPosition());
    EXPECT_FLOAT_EQ(twin->getScale(), 2.0f);
}
