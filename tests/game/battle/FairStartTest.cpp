// A fair battle: where the player and the AI snakes start, where replacements appear, and what a
// snake looks like after paying a segment for speed.

#include <string>

#include "BattleFixture.h"
#include "engine/base/Clock.h"
#include "game/common/Global.h"
#include "game/world/WorldMath.h"

namespace {

constexpr double kEpoch = 1767225600.0;  // the battle tests' fixed clock
constexpr int kSeeds = 40;

// The clock of seed k: the battle seeds its random source from the milliseconds of the clock.
double seedClock(int k) {
    return kEpoch + 1.013 * k;
}

class FairStart : public BattleFixture {
protected:
    void TearDown() override {
        eng::Clock::useFixedClock(kEpoch);
        BattleFixture::TearDown();
    }
};

TEST_F(FairStart, PlayerHeadsForTheMiddleAndNoAiStartsNearIt) {
    for (int k = 0; k < kSeeds; ++k) {
        eng::Clock::useFixedClock(seedClock(k));
        UserInfo::getInstance()->playMode = UserInfo::PlayMode::ENDLESS;
        auto battle = GameScene::create();
        ASSERT_TRUE(battle);
        auto* layer = dynamic_cast<GameLayer*>(battle->getChildByTag(1));
        ASSERT_TRUE(layer && layer->player && layer->ai);
        const eng::Vec2 spawn = layer->player->getHeadPos();
        const eng::Vec2 heading = layer->player->getCurDir();
        const eng::Size map = layer->getMapSize();
        const eng::Vec2 centre = world::unit(eng::Vec2(map.width / 2, map.height / 2) - spawn);
        EXPECT_NEAR(heading.x, centre.x, 1e-5) << "seed " << k;
        EXPECT_NEAR(heading.y, centre.y, 1e-5) << "seed " << k;
        // Three seconds at 480 px/s straight ahead stay on the map.
        EXPECT_GE(world::distanceToBorder(spawn, heading, map), 3.0f * 480.0f) << "seed " << k;
        ASSERT_EQ(layer->ai->enemies.size(), 20u);
        for (const auto& enemy : layer->ai->enemies)
            EXPECT_GE(enemy->getHeadPos().distance(spawn), 400.0f) << "seed " << k;
        UserInfo::getInstance()->usedAiNames.clear();
    }
}

class Replacements : public EmptyBattle {};

TEST_F(Replacements, NeverAppearTouchingAnotherSnake) {
    // A crowded field of long snakes, so that a plain random spot often lies on a body.
    eng::Size map = world()->getMapSize();
    for (int i = 0; i < 60; ++i) {
        EnemySnake* snake =
            placeEnemy({Global::randFloat(400, map.width - 400), Global::randFloat(400, map.height - 400)});
        for (int g = 0; g < 12; ++g) snake->addBody();
    }
    frames(8);  // the grown chains unfold along their paths
    AI* ai = world()->ai;
    const size_t crowd = ai->enemies.size();
    for (int k = 0; k < kSeeds * 5; ++k) {
        eng::Clock::useFixedClock(seedClock(k));
        Global::setSrand();
        ai->addNewEnemy(ai->replacementPosition());
        eng::RefPtr<EnemySnake> fresh = ai->enemies.back();
        for (size_t i = 0; i + 1 < ai->enemies.size(); ++i) {
            const EnemySnake& other = *ai->enemies[i];
            for (const auto& mine : fresh->getBodies())
                for (const auto& theirs : other.getBodies())
                    EXPECT_FALSE(mine->getBoundingBox().intersectsRect(theirs->getBoundingBox()))
                        << "seed " << k;
        }
        ai->removeEnemy(fresh.get());
        fresh->removeFromParent();
    }
    EXPECT_EQ(ai->enemies.size(), crowd);
    eng::Clock::useFixedClock(kEpoch);
}

class PayingForSpeed : public EmptyBattle {
protected:
    // A snake of `length` segments that has just paid its last point while speeding.
    eng::RefPtr<Snake> paidASegment(int skin, int length, bool invincible) {
        auto snake = Snake::create(Snake::SnakeType::PLAYER, skin, length, {0, 1}, {3000, 3000});
        world()->tiledMap->addChild(snake, 3);
        snake->setInvincible(invincible);
        snake->setCurSpeedScale(2);
        snake->setGrowthPoints(0);
        snake->checkReduceBody(0.5f);
        return snake;
    }
};

TEST_F(PayingForSpeed, SkinNineteenKeepsItsTailPicture) {
    auto snake = paidASegment(19, 6, false);
    ASSERT_EQ(snake->getLength(), 5);
    const auto& bodies = snake->getBodies();
    EXPECT_EQ(bodies[4]->getDumpFrameName(), "body19_3.png");
    EXPECT_EQ(bodies[3]->getDumpFrameName(), "body19_2.png");
    EXPECT_EQ(snake->getGrowthPoints(), 9);
}

TEST_F(PayingForSpeed, TheShieldShrinksWithTheSnake) {
    auto snake = paidASegment(3, 8, true);
    ASSERT_EQ(snake->getLength(), 7);
    const eng::Node* shield = nullptr;
    for (const auto& child : snake->getChildren())
        if (child->getDumpFrameName() == "invincible.png") shield = child.get();
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->getScaleX() * shield->getContentSize().width, 7 * 48.0f);
}

}  // namespace
