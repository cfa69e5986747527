// The battle map and the menu backdrop: sizes, the "road" layer and where wall tiles may lie.
#include <gtest/gtest.h>

#include <optional>

#include "engine/tiled/TmxMapInfo.h"
#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

// Read with the engine's TMX reader, as the battle does.
std::optional<eng::TmxMapInfo> loadMap(const std::string& name) {
    return eng::TmxMapInfo::parse(readAll(assetsDir() + "/" + name), name);
}

}  // namespace

TEST(AssetMap, BattleMapHoldsFiveByFiveWindowAreasAndSpawnRoom) {
    const auto m = loadMap("map/map.tmx");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->orientation, "orthogonal");
    EXPECT_GE(m->width, 5 * (1920 / m->tileWidth));
    EXPECT_GE(m->height, 5 * (1080 / m->tileHeight));
    // Spawn points are drawn 400 px inside every border, 200 px away from walls.
    EXPECT_GT(m->width * m->tileWidth, 800 + 2000);
    EXPECT_GT(m->height * m->tileHeight, 800 + 2000);
    ASSERT_EQ(m->tilesets.size(), 1u);
    const eng::TmxMapInfo::Tileset& set = m->tilesets[0];
    EXPECT_EQ(set.firstGid, 1u);
    EXPECT_EQ(set.tileCount, 2);
    int iw = 0, ih = 0;
    ASSERT_TRUE(pngSize(assetsDir() + "/" + set.image, &iw, &ih)) << set.image;
    EXPECT_EQ(iw, 2 * m->tileWidth);
    EXPECT_EQ(ih, m->tileHeight);
}

TEST(AssetMap, RoadLayerHasWallClustersAwayFromTheBorder) {
    const auto m = loadMap("map/map.tmx");
    ASSERT_TRUE(m);
    const eng::TmxMapInfo::Layer* road = m->findLayer("road");
    ASSERT_TRUE(road);
    ASSERT_EQ(road->width, m->width);
    ASSERT_EQ(road->height, m->height);
    int walls = 0;
    for (int y = 0; y < m->height; ++y)
        for (int x = 0; x < m->width; ++x) {
            const uint32_t gid = road->gidAt(x, y);
            ASSERT_TRUE(gid == 1 || gid == 2) << "tile " << x << "," << y;
            if (gid != 2) continue;
            ++walls;
            EXPECT_TRUE(x > 0 && y > 0 && x < m->width - 1 && y < m->height - 1) << "wall on the border";
        }
    EXPECT_GE(walls, 20);
    // Beans need road: walls stay a small share of the map.
    EXPECT_LT(walls, m->width * m->height / 20);
}

TEST(AssetMap, BackdropCoversAWindow) {
    const auto m = loadMap("map/mapbg.tmx");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->findLayer("road"));
    EXPECT_GE(m->width * m->tileWidth, 1920);
    EXPECT_GE(m->height * m->tileHeight, 1080);
}
