// Movement, turning, speeding up and its cost, sizes and segment pictures.

#include <cmath>

#include "BattleFixture.h"
#include "game/profile/UserInfo.h"
#include "game/world/SnakeNode.h"

namespace {

// Drives a snake's per-frame steps by hand: a test places one in an empty battle, calls move,
// rotate or checkReduceBody a known number of times and compares positions, directions, score and
// length. The picture and size rules are static functions and need no battle. The expected numbers
// rest on 8 pixels and 1/60 second a frame, so changing either shifts them. The last test starts
// whole battles to see which skin the player gets.
TEST(SnakeNodePicture, NamesFollowSkinAndPlace) {
    struct Case {
        // Places count from 1, the head. With skin 12 and four segments, places 2 and 3 take
        // pictures _1 and _2 and the tail _3; deadIdFor gets no count, so it cannot tell a tail
        // apart.
        int skin, index, count;
        const char* picture;
        int deadId;
    } cases[] = {
        {3, 1, 4, "head03.png", 1},    {3, 2, 4, "body03_1.png", 1},  {3, 4, 4, "body03_1.png", 1},
        {12, 1, 4, "head12.png", 2},   {12, 2, 4, "body12_1.png", 3}, {12, 3, 4, "body12_2.png", 2},
        {12, 4, 4, "body12_3.png", 3}, {19, 3, 4, "body19_2.png", 2}, {19, 4, 4, "body19_3.png", 2},
        {20, 3, 5, "body20_2.png", 2}, {20, 4, 5, "body20_1.png", 1}, {30, 3, 5, "body30_2.png", 1},
        {31, 4, 5, "body31_2.png", 1}, {9, 3, 5, "body09_2.png", 2},  {25, 3, 5, "body25_1.png", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnakeNode::getPath(c.skin, c.index, c.count), c.picture) << c.skin << "/" << c.index;
        EXPECT_EQ(SnakeNode::deadIdFor(c.skin, c.index), c.deadId) << c.skin << "/" << c.index;
    }
}

// A step multiplies the size by 1.01, starting from 0.7: 20 gives 0.7 * 1.01 * 1.01 = 0.71407.
// Length 10 itself stays at 0.7, and 260 would give about 0.907 but is held at 0.9.
TEST(SnakeSize, StepsEveryTenSegments) {
    EXPECT_FLOAT_EQ(Snake::getSize(10), 0.7f);
    EXPECT_NEAR(Snake::getSize(11), 0.707f, 1e-6);
    EXPECT_NEAR(Snake::getSize(19), 0.707f, 1e-6);
    EXPECT_NEAR(Snake::getSize(20), 0.71407f, 1e-5);
    EXPECT_NEAR(Snake::getSize(250), 0.8977f, 1e-4);
    EXPECT_FLOAT_EQ(Snake::getSize(260), 0.9f);
}

class SnakeMove : public EmptyBattle {};

TEST_F(SnakeMove, SegmentsFollowTheHeadPathFortyEightPixelsApart) {
    Snake* snake = placePlayer({2000, 2000}, {0, 1});
    for (int i = 0; i < 10; ++i) snake->move(kDt);
    EXPECT_EQ(snake->getHeadPos(), eng::Vec2(2000, 2080));
    const auto& bodies = snake->getBodies();
    // A trail of 6 points at 8 pixels a move makes the 48-pixel gap, so bodies[2] stands at 2080 -
    // 96 = 1984.
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_FLOAT_EQ(bodies[i]->getPositionY(), 2080.0f - 48.0f * i);
        EXPECT_EQ(bodies[i]->trail.size(), 6);
        EXPECT_FLOAT_EQ(bodies[i]->getRotation(), 0.0f);  // pointing up
    }
}

TEST_F(SnakeMove, ReversalTakesTwentyFramesAndSmallTurnsCompleteAtOnce) {
    Snake* snake = placePlayer({2000, 2000}, {0, 1});
    snake->setNextDir({0, -1});
    int turning = 0;
    // 180 degrees at 9 a frame takes 20 frames; the limit of 100 ends the loop if the direction
    // never lands exactly on the target.
    while (snake->getCurDir() != eng::Vec2(0, -1) && turning < 100) {
        snake->rotate(kDt);
        ++turning;
    }
    EXPECT_EQ(turning, 20);

    eng::Vec2 small(std::sin(0.1f), -std::cos(0.1f));  // 5.7 degrees off, under 9 per frame
    snake->setNextDir(small);
    snake->rotate(kDt);
    EXPECT_EQ(snake->getCurDir(), small);

    snake->setNextDir({0, 0});  // a released-on-centre joystick stops the snake
    snake->rotate(kDt);
    EXPECT_EQ(snake->getCurDir(), eng::Vec2(0, 0));
}

// The score is ten points a segment plus the growth points: four segments make 40, which is not
// enough, and one growth point makes 41.
TEST_F(SnakeMove, SpeedUpNeedsMoreThanFortyPoints) {
    Snake* snake = placePlayer({2000, 2000});
    hud()->speedUpHeld = true;
    snake->checkCanSpeedUp();  // score 40
    EXPECT_EQ(snake->getCurSpeedScale(), 1);
    EXPECT_EQ(hud()->speedUpButton->getDumpFrameName(), "speedup01.png");

    snake->setGrowthPoints(1);  // score 41
    snake->checkCanSpeedUp();
    EXPECT_EQ(snake->getCurSpeedScale(), 2);
    EXPECT_EQ(hud()->speedUpButton->getDumpFrameName(), "speedup02.png");

    for (int i = 0; i < 30; ++i) snake->checkReduceBody(kDt);  // half a second pays one point
    EXPECT_EQ(snake->getScore(), 40);
    snake->checkCanSpeedUp();
    EXPECT_EQ(snake->getCurSpeedScale(), 1);
    EXPECT_EQ(hud()->speedUpButton->getDumpFrameName(), "speedup01.png");
}

// Six segments with no growth points are worth 60. The 30th frame takes one point by giving up a
// segment and leaving 9 points: 5 * 10 + 9 = 59.
TEST_F(SnakeMove, PayingWithNoPointsLeftCostsTheTail) {
    Snake* snake = placePlayer({2000, 2000}, {0, 1}, 6);
    snake->setCurSpeedScale(2);
    for (int i = 0; i < 29; ++i) snake->checkReduceBody(kDt);
    EXPECT_EQ(snake->getLength(), 6);
    snake->checkReduceBody(kDt);
    EXPECT_EQ(snake->getLength(), 5);
    EXPECT_EQ(snake->getBodies().size(), 5u);
    EXPECT_EQ(snake->getGrowthPoints(), 9);
}

// Of the two additions just the first crosses a size step, so scale and width must both stay equal
// from 11 to 12 segments.
TEST_F(SnakeMove, ScaleChangesFromTenToElevenOnly) {
    Snake* snake = placePlayer({2000, 2000}, {0, 1}, 10);
    EXPECT_FLOAT_EQ(snake->getSnakeScale(), 0.7f);
    snake->addBody();
    EXPECT_NEAR(snake->getSnakeScale(), 0.707f, 1e-6);
    for (const auto& node : snake->getBodies()) EXPECT_FLOAT_EQ(node->getScale(), snake->getSnakeScale());
    float width = snake->getWidth();
    snake->addBody();
    EXPECT_NEAR(snake->getSnakeScale(), 0.707f, 1e-6);
    EXPECT_FLOAT_EQ(snake->getWidth(), width);
}

TEST_F(SnakeMove, NewSegmentWaitsAtTheOriginThenJoinsTheTail) {
    world()->player = nullptr;
    auto snake = Snake::create(Snake::SnakeType::PLAYER, 19, 4, {0, 1}, {2000, 2000});
    world()->tiledMap->addChild(snake, 3);
    // Skin 19 has a picture of its own for the last place, so growing must also redraw the old
    // tail as a middle segment.
    EXPECT_EQ(snake->getBodies()[3]->getDumpFrameName(), "body19_3.png");
    snake->addBody();
    EXPECT_EQ(snake->getBodies()[3]->getDumpFrameName(), "body19_2.png");
    EXPECT_EQ(snake->getBodies()[4]->getDumpFrameName(), "body19_3.png");
    EXPECT_EQ(snake->getBodies()[4]->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(snake->getBodies()[4]->isVisible());  // no flash at the map's corner
    snake->move(kDt);
    EXPECT_EQ(snake->getBodies()[4]->getPosition(), snake->getBodies()[3]->trail.back() + eng::Vec2(0, -8));
    EXPECT_TRUE(snake->getBodies()[4]->isVisible());
    EXPECT_EQ(snake->getBodies()[4]->getRotation(), snake->getBodies()[3]->getRotation());
}

TEST_F(SnakeMove, StandingStillKeepsEverySegmentFacingItsWay) {
    Snake* snake = placePlayer({2000, 2000}, {-1, 0});
    for (int i = 0; i < 12; ++i) snake->move(kDt);
    ASSERT_FLOAT_EQ(snake->getBodies()[0]->getRotation(), -90.0f);  // facing left
    snake->setNextDir({0, 0});
    snake->rotate(kDt);
    // The three gaps of 48 pixels close in 18 frames at 8 pixels each; after that nothing moves,
    // and there is no step left to take an angle from.
    for (int i = 0; i < 40; ++i) snake->move(kDt);  // the body closes up behind the still head
    for (const auto& node : snake->getBodies()) EXPECT_FLOAT_EQ(node->getRotation(), -90.0f);
}

TEST_F(SnakeMove, GrowingAgainBeforeTheTailIsFullContinuesItsLine) {
    Snake* snake = placePlayer({2000, 2000}, {0, 1});
    snake->addBody();
    snake->move(kDt);  // the new tail holds one point
    ASSERT_EQ(snake->getBodies()[4]->trail.size(), 1);
    snake->addBody();
    const PathTrail& tail = snake->getBodies()[4]->trail;
    ASSERT_EQ(tail.size(), 6);
    // The short trail is filled up to 6 points along its own line, 8 pixels apart, because the
    // next segment starts from its last point.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(tail[i], tail[0] - eng::Vec2(0, 8.0f * i)) << i;
}

}  // namespace

namespace {

class PlayerSkin : public BattleFixture {};

TEST_F(PlayerSkin, ChosenSkinWinsOtherwiseTheSecondOwnedOneOrASafeFallback) {
    struct Case {
        int chosen;
        std::vector<int> owned;
        int skin;
    } cases[] = {{12, {1, 2}, 12}, {0, {4, 9}, 9}, {0, {6}, 6}, {0, {}, 1}};
    UserInfo* profile = UserInfo::getInstance();
    for (const Case& c : cases) {
        profile->chosenSkin = c.chosen;
        profile->ownedPlayers = c.owned;
        startBattle();
        ASSERT_TRUE(world()->player);
        EXPECT_EQ(world()->player->getSkinId(), c.skin) << c.chosen << " with " << c.owned.size() << " owned";
        // Ends this battle before the next case; GoogleTest calls TearDown once more after the
        // test, so it must bear repeating.
        TearDown();
    }
}

}  // namespace
