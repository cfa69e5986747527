// Beans and dead-body pieces: the 10 s top-up per map area, walls, eating and growth.

#include <algorithm>

#include "BattleFixture.h"
#include "engine/tiled/TiledMap.h"
#include "game/world/MapTiles.h"

namespace {

// Checks how beans are topped up, eaten and turned into body length. The tests start in a running
// battle, empty it with clearWorld, place what they need and call addFood or checkEatFood
// directly, so starting snakes and food can't disturb the counts.
class FoodAndGrowth : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function; without this check the
        // battle would start anyway.
        if (IsSkipped()) return;
        startBattle();
    }
};

TEST_F(FoodAndGrowth, TopUpFillsEveryAreaWithFifteenBeansOffTheWalls) {
    clearWorld();
    world()->addFood(0);
    std::vector<int> counts = world()->beansPerArea();
    ASSERT_EQ(counts.size(), 25u);
    for (int c : counts) EXPECT_EQ(c, 15);
    eng::TileLayer* road = world()->tiledMap->getLayer("road");
    for (const auto& food : world()->foods)
        EXPECT_NE(world::tileGid(*road, food->getTileX(), food->getTileY()), world::kWallGid)
            << food->getTileX() << "," << food->getTileY();
}

// Dead bodies don't count towards the fifteen: 375 beans less one eaten is 374, the body makes 375
// entries, and the second top-up must stop at 376.
TEST_F(FoodAndGrowth, TopUpReplacesOnlyWhatWasEatenAndNeverDeadBodies) {
    frames(2);
    clearWorld();
    world()->addFood(0);
    world()->removeFood(world()->foods.front().get());  // one bean of some area eaten
    int area = -1;
    std::vector<int> before = world()->beansPerArea();
    for (int i = 0; i < 25; ++i)
        if (before[i] == 14) area = i;
    ASSERT_GE(area, 0);
    placeDeadBody({500, 500});
    size_t total = world()->foods.size();
    world()->addFood(0);
    EXPECT_EQ(world()->foods.size(), total + 1);
    EXPECT_EQ(world()->beansPerArea()[area], 15);
}

// Each bean adds one point, and the label shows ten per segment plus the points: 4 * 10 + 2 = 42.
TEST_F(FoodAndGrowth, TwoBeansUnderTheHeadAreBothEatenInOneFrame) {
    clearWorld();
    Snake* snake = placePlayer({2000, 2000});
    placeBean({2000, 2000});
    placeBean({2002, 2001});
    snake->checkEatFood();
    EXPECT_EQ(snake->getGrowthPoints(), 2);
    EXPECT_EQ(snake->getLength(), 4);
    EXPECT_TRUE(world()->foods.empty());
    EXPECT_EQ(hud()->lengthLabel->getString(), "42");
}

TEST_F(FoodAndGrowth, AnEatenBeanLeavesTheListsAtOnceAndItsPictureSoonAfter) {
    clearWorld();
    world()->addFood(0);
    Food* bean = world()->foods.back().get();
    const int area = bean->getArea();
    const int before = world()->beansPerArea()[area];
    Snake* snake = placePlayer(bean->getPosition());
    // Keeps the bean alive for the checks below once the list has dropped it.
    eng::RefPtr<Food> picture(bean);
    snake->checkEatFood();
    EXPECT_EQ(world()->beansPerArea()[area], before - 1);
    EXPECT_TRUE(std::find(world()->foods.begin(), world()->foods.end(), picture) == world()->foods.end());
    EXPECT_EQ(picture->getParent(), world()->tiledMap);  // pulled into the head, fading
    frames(static_cast<int>(Food::kPullSeconds * 60) + 2);
    EXPECT_EQ(picture->getParent(), nullptr);
}

TEST_F(FoodAndGrowth, TenPointsMakeASegmentAndTheRestWaitForTheNextFrame) {
    clearWorld();
    Snake* snake = placePlayer({2000, 2000});
    // One short of a segment: the first bean gives 9 + 1 = 10, growth spends all ten, and the walk
    // ends before the other bean.
    snake->setGrowthPoints(9);
    placeBean({2000, 2000});
    Food* later = placeBean({2001, 2000});  // walked first (last in the list): it is the one eaten
    Food* first = world()->foods.front().get();
    snake->checkEatFood();
    EXPECT_EQ(snake->getLength(), 5);
    EXPECT_EQ(snake->getGrowthPoints(), 0);
    ASSERT_EQ(world()->foods.size(), 1u);
    EXPECT_EQ(world()->foods.front().get(), first);
    (void)later;

    clearWorld();
    snake = placePlayer({2000, 2000});
    // The body is worth three points: 8 + 3 = 11, ten of which become the fifth segment.
    snake->setGrowthPoints(8);
    placeDeadBody({2000, 2000});
    snake->checkEatFood();
    EXPECT_EQ(snake->getLength(), 5);
    EXPECT_EQ(snake->getGrowthPoints(), 1);
}

}  // namespace
