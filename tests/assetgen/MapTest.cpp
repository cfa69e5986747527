// The battle map and the menu backdrop: sizes, the "road" layer and where wall tiles may lie.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

struct TiledMap {
    int width = 0, height = 0, tileW = 0, tileH = 0;
    std::vector<std::vector<int>> road;  // top row first
    std::string tileImage;
};

bool loadMap(const std::string& path, TiledMap* m) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    pugi::xml_node map = doc.child("map");
    m->width = map.attribute("width").as_int();
    m->height = map.attribute("height").as_int();
    m->tileW = map.attribute("tilewidth").as_int();
    m->tileH = map.attribute("tileheight").as_int();
    m->tileImage = map.child("tileset").child("image").attribute("source").as_string();
    pugi::xml_node layer = map.find_child_by_attribute("layer", "name", "road");
    if (!layer) return false;
    std::istringstream csv(layer.child("data").text().get());
    std::vector<int> all;
    std::string cell;
    while (std::getline(csv, cell, ',')) all.push_back(std::stoi(cell));
    if (static_cast<int>(all.size()) != m->width * m->height) return false;
    for (int y = 0; y < m->height; ++y)
        m->road.emplace_back(all.begin() + y * m->width, all.begin() + (y + 1) * m->width);
    return true;
}

}  // namespace

TEST(AssetMap, BattleMapHoldsFiveByFiveWindowAreasAndSpawnRoom) {
    TiledMap m;
    ASSERT_TRUE(loadMap(assetsDir() + "/map/map.tmx", &m));
    EXPECT_GE(m.width, 5 * (1920 / m.tileW));
    EXPECT_GE(m.height, 5 * (1080 / m.tileH));
    // Spawn points are drawn 400 px inside every border, 200 px away from walls.
    EXPECT_GT(m.width * m.tileW, 800 + 2000);
    EXPECT_GT(m.height * m.tileH, 800 + 2000);
    int iw = 0, ih = 0;
    ASSERT_TRUE(pngSize(assetsDir() + "/map/" + m.tileImage, &iw, &ih));
    EXPECT_EQ(iw, 2 * m.tileW);
    EXPECT_EQ(ih, m.tileH);
}

TEST(AssetMap, RoadLayerHasWallClustersAwayFromTheBorder) {
    TiledMap m;
    ASSERT_TRUE(loadMap(assetsDir() + "/map/map.tmx", &m));
    int walls = 0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int gid = m.road[y][x];
            ASSERT_TRUE(gid == 1 || gid == 2) << "tile " << x << "," << y;
            if (gid != 2) continue;
            ++walls;
            EXPECT_TRUE(x > 0 && y > 0 && x < m.width - 1 && y < m.height - 1) << "wall on the border";
        }
    EXPECT_GE(walls, 20);
    // Beans need road: walls stay a small share of the map.
    EXPECT_LT(walls, m.width * m.height / 20);
}

TEST(AssetMap, BackdropCoversAWindow) {
    TiledMap m;
    ASSERT_TRUE(loadMap(assetsDir() + "/map/mapbg.tmx", &m));
    EXPECT_GE(m.width * m.tileW, 1920);
    EXPECT_GE(m.height * m.tileH, 1080);
}
