// AI snakes: the starting field, replacements, steering, the food chase, kills and names.

#include <algorithm>

#include "BattleFixture.h"
#include "engine/tiled/TiledMap.h"
#include "game/common/Global.h"
#include "game/profile/UserInfo.h"
#include "game/world/AI.h"

namespace {

// The base SetUp only prepares the process and the profile, so this class also starts an endless
// battle with the snakes the scene creates for itself. Cases that need exact positions call
// clearWorld first, which leaves the player in place until placePlayer replaces it.
class AiSnakes : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // GTEST_SKIP in the base returns only from the base's SetUp, so without this check the
        // battle would start without its assets.
        if (IsSkipped()) return;
        startBattle();
    }
};

TEST_F(AiSnakes, BattleStartsWithTwentyGrownSnakesFarApart) {
    const auto& enemies = world()->ai->enemies;
    ASSERT_EQ(enemies.size(), 20u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_GE(enemies[i]->getLength(), 5);
        EXPECT_LE(enemies[i]->getLength(), 9);
        EXPECT_FALSE(enemies[i]->getInvincible());
        EXPECT_GE(enemies[i]->getBreakNum(), 2);
        EXPECT_LE(enemies[i]->getBreakNum(), 199);
        EXPECT_FALSE(enemies[i]->getName().empty());
        for (size_t j = 0; j < i; ++j) {
            // Head positions one frame after the start, 8 px along each heading.
            float d = enemies[i]->getHeadPos().distance(enemies[j]->getHeadPos());
            // Two heads running straight at each other close by at most 16 px in that frame, so a
            // 400 px gap at creation may have shrunk to 384 px.
            EXPECT_GT(d, 400.0f - 2 * 8.0f);
        }
    }
}

TEST_F(AiSnakes, ElevenVeteransMakeNewcomersStartFresh) {
    AI* ai = world()->ai;
    // All twenty snakes now hold 20 kills, well past the eleven that make the next one start
    // small, shielded and without kills.
    for (auto& snake : ai->enemies) snake->setBreakNum(20);
    ai->addNewEnemy({3000, 3000});
    EnemySnake* fresh = ai->enemies.back().get();
    EXPECT_EQ(fresh->getLength(), 4);
    EXPECT_TRUE(fresh->getInvincible());
    EXPECT_EQ(fresh->getBreakNum(), 0);

    // The newcomer brought the list to 21 snakes. Ten get 20 kills and eleven get 19, so the count
    // falls one short of eleven and 19 is shown not to qualify.
    for (size_t i = 0; i < ai->enemies.size(); ++i) ai->enemies[i]->setBreakNum(i < 10 ? 20 : 19);
    ai->addNewEnemy({3000, 3000});
    EnemySnake* grown = ai->enemies.back().get();
    EXPECT_GE(grown->getLength(), 5);
    EXPECT_FALSE(grown->getInvincible());
    EXPECT_GE(grown->getBreakNum(), 2);
}

TEST_F(AiSnakes, TurnAwayWhenTheProbeLeavesTheMap) {
    clearWorld();
    eng::Size map = world()->getMapSize();
    // The head is 100 px from the right border and the normal probe reaches 200 px, so it ends 100
    // px outside. placeEnemy left the next direction at (0, 1), so the reversal can only come from
    // the call under test.
    EnemySnake* snake = placeEnemy({map.width - 100, map.height / 2});
    snake->setCurDir({1, 0});
    EXPECT_TRUE(snake->avoidEnemyAndBorder());
    EXPECT_EQ(snake->getNextDir(), eng::Vec2(-1, 0));

    // On the diagonal the probe moves about 141 px along each axis, which crosses both borders
    // from 100 px away. The answer is again the exact opposite of the heading.
    snake->setHeadPos({map.width - 100, map.height - 100});
    snake->setCurDir(eng::Vec2(1, 1).getNormalized());
    EXPECT_TRUE(snake->avoidEnemyAndBorder());
    EXPECT_NEAR(snake->getNextDir().x, -0.7071f, 1e-4);
    EXPECT_NEAR(snake->getNextDir().y, -0.7071f, 1e-4);

    snake->setHeadPos({map.width / 2, map.height / 2});
    EXPECT_FALSE(snake->avoidEnemyAndBorder());
}

TEST_F(AiSnakes, ASpeedingSnakeLooksTwiceAsFarAhead) {
    // The border 350 px ahead: beyond the 200 px probe, within the 400 px one.
    eng::Size map = world()->getMapSize();
    for (int speed : {1, 2}) {
        clearWorld();
        EnemySnake* snake = placeEnemy({map.width - 350, map.height / 2});
        snake->setCurDir({1, 0});
        // Matching the next direction to the current one lets the normal-speed round show that a
        // call returning false leaves the steering alone.
        snake->setNextDir({1, 0});
        snake->setCurSpeedScale(speed);
        EXPECT_EQ(snake->avoidEnemyAndBorder(), speed == 2) << speed;
        EXPECT_EQ(snake->getNextDir(), speed == 2 ? eng::Vec2(-1, 0) : eng::Vec2(1, 0)) << speed;
    }
}

TEST_F(AiSnakes, FoodWithinTheTurningCircleOfTheBorderIsChasedAtNormalSpeed) {
    // At double speed the turning circle is 2 * 960 / 3 pi = 204 px across.
    eng::Size map = world()->getMapSize();
    // Food 150 px from the border lies inside the 204 px circle and is approached at normal speed;
    // at 260 px it lies outside and the snake may speed.
    for (auto [fromBorder, speeding] : {std::pair{150.0f, false}, std::pair{260.0f, true}}) {
        clearWorld();
        placePlayer({500, 500});
        auto snake = EnemySnake::createWithNew(Snake::SnakeType::ENEMY, {map.width / 2, map.height - 600});
        world()->ai->addEnemy(snake);
        // A new snake is worth 40 points, so 9 more make 49. That is above the 44 point limit for
        // speeding, which leaves the border distance to decide the result.
        snake->setGrowthPoints(9);
        snake->setCurDir({0, 1});
        Food* food = placeDeadBody({map.width / 2, map.height - fromBorder});
        snake->check(0.25f);
        EXPECT_EQ(snake->getTarget(), food);
        EXPECT_EQ(snake->getCurSpeedScale(), speeding ? 2 : 1) << fromBorder;
    }
}

TEST_F(AiSnakes, ChaseTheNearestDeadBodyAndSpeedUpOnlyAboveFortyFourPoints) {
    for (int score : {44, 45}) {
        clearWorld();
        placePlayer({500, 500});
        auto snake = EnemySnake::createWithNew(Snake::SnakeType::ENEMY, {3000, 3000});
        world()->ai->addEnemy(snake);
        // With a base of 40 points, growth of 4 and 5 gives totals of 44 and 45, one on each side
        // of the limit.
        snake->setGrowthPoints(score - 40);
        snake->setCurDir({1, 0});
        // This piece lies 300 px straight ahead, so chasing it means keeping the heading (1, 0).
        Food* near = placeDeadBody({3300, 3000});
        placeDeadBody({3000, 2350});  // nearer than 600 px? no: 650 px away
        snake->check(0.25f);          // the 0.2 s look-ahead is due
        EXPECT_EQ(snake->getTarget(), near);
        EXPECT_EQ(snake->getNextDir(), eng::Vec2(1, 0));
        EXPECT_EQ(snake->getCurSpeedScale(), score > 44 ? 2 : 1) << score;
    }
}

// An AI head that runs into the player's body counts as a kill for the player. No frame runs after
// the collision, so the kill count, the HUD label and the AI list must all be up to date when
// collisionWithAI returns.
TEST_F(AiSnakes, KillingThePlayerCreditsTheAiAndTheHudShowsPlayerKills) {
    clearWorld();
    Snake* player = placePlayer({3000, 3000}, {0, 1}, 5);
    player->setBreakNum(0);
    EnemySnake* snake = placeEnemy({5000, 3000});
    // Index 2 of five segments is neither the head nor the last one, both of which are harmless to
    // touch.
    snake->setHeadPos(player->getBodies()[2]->getPosition());
    snake->collisionWithAI();
    EXPECT_EQ(snake->getStatus(), Snake::STATUS::DEAD);
    EXPECT_EQ(player->getBreakNum(), 1);
    EXPECT_EQ(hud()->killsLabel->getString(), "1");
    // The pointer is only compared with the list's entries here, not followed.
    EXPECT_TRUE(std::find(world()->ai->enemies.begin(), world()->ai->enemies.end(), snake) ==
                world()->ai->enemies.end());
}

TEST_F(AiSnakes, NamesAreFreeAgainOnceTheirSnakeIsGone) {
    clearWorld();
    UserInfo* profile = UserInfo::getInstance();
    // With a single name in the pool, one snake is enough to use it up.
    profile->aiNames = {"Anna"};
    profile->usedAiNames.clear();
    EnemySnake* named = nullptr;
    // A new snake does not have to draw from the pool, so several may be needed before one is
    // called Anna. Those with other names stay in the world, and the check on usedAiNames shows
    // that they add nothing to it.
    for (int tries = 0; tries < 50 && !named; ++tries) {
        EnemySnake* snake = placeEnemy({3000, 3000});
        if (snake->getName() == "Anna") named = snake;
    }
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(profile->usedAiNames, std::vector<std::string>{"Anna"});
    // Every name in use: the draw falls back to a generated name instead of looping.
    EnemySnake* other = placeEnemy({3000, 3000});
    std::string prefix = Global::readXml(10);
    EXPECT_EQ(other->getName().substr(0, prefix.size()), prefix);
    EXPECT_EQ(other->getName().size(), prefix.size() + 8);

    named->setStatus(Snake::STATUS::DEAD);
    profile->aiNames.clear();  // the replacement cannot take the name straight back
    // The name is looked up one frame after the death, once the world has had a tick to let the
    // dead snake go.
    frames(1);
    EXPECT_TRUE(profile->usedAiNames.empty());
}

}  // namespace
