// The border, bodies, kill credit and what a death leaves behind.

#include "BattleFixture.h"
#include "engine/tiled/TiledMap.h"
#include "game/world/WorldMath.h"

namespace {

class Collisions : public EmptyBattle {
protected:
    // A player snake whose head box has its left edge at x (heading up, so the box is upright).
    // Scale 0.75 keeps the box's arithmetic exact, so "touching" is not lost to rounding.
    Snake* playerWithHeadLeftAt(float x) {
        Snake* probe = placePlayer({2000, 2000});
        probe->changeSize(0.75f);
        float half = probe->getBodies()[0]->getBoundingBox().size.width / 2;
        Snake* snake = placePlayer({x + half, 2000});
        snake->changeSize(0.75f);
        return snake;
    }
};

TEST_F(Collisions, HeadTouchingTheBorderSurvivesOnePixelBeyondDies) {
    Snake* snake = playerWithHeadLeftAt(0.0f);
    snake->collisionWithWall();
    EXPECT_EQ(snake->getStatus(), Snake::STATUS::ALIVE);
    snake = playerWithHeadLeftAt(-1.0f);
    snake->setInvincible(true);  // no protection against the border
    snake->collisionWithWall();
    EXPECT_EQ(snake->getStatus(), Snake::STATUS::DEAD);
}

TEST_F(Collisions, OnlyHarmfulSegmentsKillAndTheKillerIsCredited) {
    EnemySnake* enemy = placeEnemy({3000, 3000});
    int kills = enemy->getBreakNum();
    const auto& bodies = enemy->getBodies();
    // Head and last segment are harmless: a head just touching either one, beyond the chain's ends.
    eng::Vec2 along = world::unit(bodies[0]->getPosition() - bodies[1]->getPosition());
    for (auto [end, outward] :
         {std::pair{bodies.front().get(), along}, std::pair{bodies.back().get(), along * -1.0f}}) {
        Snake* snake = placePlayer({0, 0});
        float r = snake->getWidth() / 2;
        eng::Vec2 p = end->getPosition();
        while (world::circleHitsRect(p + outward, r, end->getBoundingBox())) p = p + outward;
        snake = placePlayer(p);
        ASSERT_TRUE(world::circleHitsRect(p, r, end->getBoundingBox()));
        snake->collisionWithAI();
        EXPECT_EQ(snake->getStatus(), Snake::STATUS::ALIVE);
    }
    // An invincible head passes through a body.
    Snake* shielded = placePlayer(bodies[2]->getPosition(), {0, 1}, 4, true);
    shielded->collisionWithAI();
    EXPECT_EQ(shielded->getStatus(), Snake::STATUS::ALIVE);

    Snake* victim = placePlayer(bodies[2]->getPosition());
    victim->setBreakNum(3);
    int opened = -1, openedScore = -1;
    Snake::setResultOpener([&](int breakNum, int score) {
        opened = breakNum;
        openedScore = score;
    });
    victim->collisionWithAI();
    Snake::setResultOpener(nullptr);
    EXPECT_EQ(victim->getStatus(), Snake::STATUS::DEAD);
    EXPECT_EQ(enemy->getBreakNum(), kills + 1);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(openedScore, 40);
}

TEST_F(Collisions, PlayerDeathScattersTheBodyAndRemovesTheSnakeNextTick) {
    eng::RefPtr<Snake> snake = placePlayer({2000, 2000}, {0, 1}, 5);
    snake->setStatus(Snake::STATUS::DEAD);
    EXPECT_EQ(world()->foods.size(), 5u);
    for (const auto& child : snake->getChildren()) EXPECT_FALSE(child->isVisible());
    for (size_t i = 0; i < world()->foods.size(); ++i) {
        eng::Vec2 piece = world()->foods[i]->getPosition();
        eng::Vec2 seg = snake->getBodies()[i]->getPosition();
        EXPECT_LE(std::abs(piece.x - seg.x), 30.0f);
        EXPECT_LE(std::abs(piece.y - seg.y), 30.0f);
        EXPECT_EQ(world()->foods[i]->getEatNum(), 3);
    }
    EXPECT_EQ(world()->player, snake.get());
    frames(2);
    EXPECT_FALSE(world()->player);
    EXPECT_EQ(snake->getParent(), nullptr);
    EXPECT_EQ(hud()->playerMarker, nullptr);
}

TEST_F(Collisions, DeadBodyPiecesKeepTheirSkinPicturesAndStayOffTheBorder) {
    world()->player = nullptr;
    auto snake = Snake::create(Snake::SnakeType::PLAYER, 12, 5, {0, 1}, {10, 2000});
    world()->tiledMap->addChild(snake, 3);
    snake->dropBody();
    const char* pictures[] = {"body12_2.png", "body12_3.png", "body12_2.png", "body12_3.png", "body12_2.png"};
    ASSERT_EQ(world()->foods.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        Food* piece = world()->foods[i].get();
        EXPECT_EQ(piece->getChildren()[0]->getDumpFrameName(), pictures[i]);
        // 10 px from the left border: the range runs from 50 down to 40.
        EXPECT_GE(piece->getPositionX(), 40.0f);
        EXPECT_LE(piece->getPositionX(), 50.0f);
    }
}

}  // namespace
