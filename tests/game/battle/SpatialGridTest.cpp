// The uniform grid behind the world's index, and the ring that holds a segment's path.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/PathTrail.h"
#include "game/world/SpatialGrid.h"

namespace {

// Tries two containers without a battle: a grid that finds items by area, and a ring of points
// that takes new ones at both ends. The caller owns the item and its handle; the grid gets a
// pointer and finds the item again through the handle, so insert, move and remove must be given
// the same one.
struct Item {
    GridHandle handle;
};

TEST(SpatialGrid, FindsItemsNearTheAreaAndForgetsRemovedOnes) {
    SpatialGrid<Item> grid;
    grid.reset(1000, 1000, 100);
    Item a, b, c;
    grid.insert(&a, a.handle, {50, 50}, 10);
    grid.insert(&b, b.handle, {950, 950}, 10);
    grid.insert(&c, c.handle, {-30, 2000}, 10);  // outside: kept in an edge cell
    auto found = [&](eng::Rect area) {
        std::vector<Item*> out;
        grid.query(area, [&](Item* i) { out.push_back(i); });
        return out;
    };
    EXPECT_EQ(found({40, 40, 5, 5}), std::vector<Item*>{&a});
    // This area lies outside too, so the query must be pulled to the same edge cell as the item.
    EXPECT_EQ(found({-40, 1990, 5, 5}), std::vector<Item*>{&c});
    grid.move(&a, a.handle, {940, 940}, 10);
    EXPECT_EQ(found({40, 40, 5, 5}).size(), 0u);
    EXPECT_EQ(found({930, 930, 5, 5}).size(), 2u);
    grid.remove(b.handle);
    EXPECT_EQ(found({930, 930, 5, 5}), std::vector<Item*>{&a});
    EXPECT_EQ(grid.size(), 2);
}

TEST(PathTrail, KeepsNewestFirstAcrossGrowthAndWraparound) {
    PathTrail trail;
    for (int i = 0; i < 6; ++i) trail.pushBack(eng::Vec2(0.0f, static_cast<float>(-i)));
    for (int step = 1; step <= 40; ++step) {  // far more steps than the ring holds
        trail.pushFront(eng::Vec2(0.0f, static_cast<float>(step)));
        trail.popBack();
    }
    ASSERT_EQ(trail.size(), 6);
    EXPECT_EQ(trail.front(), eng::Vec2(0, 40));
    EXPECT_EQ(trail.back(), eng::Vec2(0, 35));
    // The ring has wrapped by now, so growing must carry the points over in order: index 5 is
    // still 35.
    for (int i = 0; i < 20; ++i) trail.pushBack(eng::Vec2(1.0f, static_cast<float>(i)));  // grows
    EXPECT_EQ(trail.size(), 26);
    EXPECT_EQ(trail[5], eng::Vec2(0, 35));
    EXPECT_EQ(trail.back(), eng::Vec2(1, 19));
}

}  // namespace
