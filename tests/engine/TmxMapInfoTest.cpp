/*
 * Parses TMX text into TmxMapInfo and checks the result against a small hand-written map, against
 * broken variants of it and against the generated game map. The small map holds one layer as CSV
 * and one as tile elements, so both encodings go through the same lookups. Refused input must give
 * an empty result plus a single log line naming the file, which the fixture verifies by capturing
 * the log. The random damage test accepts refusal or success, but a parsed layer must have its
 * full number of tiles.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/tiled/TmxMapInfo.h"

namespace {

using eng::TmxMapInfo;

// A 4x3 map of 32x16 px tiles: 1 road, 2 wall; the top row is all walls.
const char* kSmallMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="4" height="3" tilewidth="32" tileheight="16">
 <tileset firstgid="1" name="tiles" tilewidth="32" tileheight="16" tilecount="2" columns="2">
  <image source="tiles.png" width="64" height="16"/>
 </tileset>
 <layer name="road" width="4" height="3">
  <data encoding="csv">
2,2,2,2,
1,0,1,3,
1,1,1,2
</data>
 </layer>
 <layer name="deco" width="4" height="3" visible="0">
  <data><tile gid="0"/><tile gid="1"/><tile gid="0"/><tile gid="0"/>
  <tile gid="0"/><tile gid="0"/><tile gid="0"/><tile gid="0"/>
  <tile gid="0"/><tile gid="0"/><tile gid="0"/><tile gid="2147483649"/></data>
 </layer>
</map>)";

class TmxMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // parse reports problems through the log, so the lines are collected here; the previous
        // sink is kept for TearDown because this one refers to the fixture.
        previous = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { eng::setLogSink(previous); }
    eng::LogSink previous;
    std::vector<std::string> lines;
};

TEST_F(TmxMapInfoTest, ReadsSizesTilesetAndLayers) {
    auto info = TmxMapInfo::parse(kSmallMap, "map/small.tmx");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 4);
    EXPECT_EQ(info->height, 3);
    EXPECT_EQ(info->tileWidth, 32);
    EXPECT_EQ(info->tileHeight, 16);
    ASSERT_EQ(info->tilesets.size(), 1u);
    // The image path is resolved against the directory of the map's own name: tiles.png beside
    // map/small.tmx.
    EXPECT_EQ(info->tilesets[0].image, "map/tiles.png");
    EXPECT_EQ(info->tilesets[0].columns, 2);
    ASSERT_EQ(info->layers.size(), 2u);
    EXPECT_FALSE(info->layers[1].visible);
    // With firstgid 1 and tilecount 2 the tileset covers GIDs 1 and 2; GID 0 means an empty cell
    // and belongs to no tileset.
    EXPECT_EQ(info->tilesetForGid(2), &info->tilesets[0]);
    EXPECT_EQ(info->tilesetForGid(0), nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(TmxMapInfoTest, GidsCountRowsFromTheTop) {
    auto info = TmxMapInfo::parse(kSmallMap, "small.tmx");
    ASSERT_TRUE(info);
    const TmxMapInfo::Layer* road = info->findLayer("road");
    ASSERT_NE(road, nullptr);
    // Cell (3,2) is entry 2 x 4 + 3 = 11, the last number of the CSV. GID 3 at (3,1) lies past the
    // tileset but is still returned as stored. The last three cases are outside the layer and give
    // 0, the same as an empty cell.
    struct Case {
        int column, row;
        uint32_t gid;
    } cases[] = {{0, 0, 2}, {3, 0, 2},  {0, 2, 1}, {3, 2, 2}, {1, 1, 0},
                 {3, 1, 3}, {-1, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    for (const auto& c : cases) EXPECT_EQ(road->gidAt(c.column, c.row), c.gid) << c.column << "," << c.row;
    const TmxMapInfo::Layer* deco = info->findLayer("deco");
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->gidAt(1, 0), 1u);
    // The file has 2147483649, which is 0x80000001: the top bit is the horizontal flip flag and
    // the rest is GID 1.
    EXPECT_EQ(deco->gidAt(3, 2), 1u);  // flip flag dropped
    EXPECT_EQ(info->findLayer("water"), nullptr);
}

TEST_F(TmxMapInfoTest, MalformedMapsAreRefusedWithOneLine) {
    std::string small = kSmallMap;
    // Changes the first occurrence only. The text must occur in the map, or replace throws on the
    // npos position. Including tilewidth in the size pattern selects the map element rather than a
    // layer.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = small;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each entry has a single defect, so a refusal can be traced to one rule of the parser.
    const std::string cases[] = {
        "",
        "<notamap/>",
        replaced("width=\"4\" height=\"3\" tilewidth", "width=\"0\" height=\"3\" tilewidth"),
        replaced("width=\"4\" height=\"3\" tilewidth", "width=\"99999\" height=\"3\" tilewidth"),
        replaced("1,1,1,2\n", "1,1,1\n"),              // a tile short
        replaced("1,1,1,2\n", "1,1,1,2,7\n"),          // a tile too many
        replaced("1,1,1,2\n", "1,x,1,2\n"),            // not a number
        replaced("1,1,1,2\n", "1,1,1,99999999999\n"),  // beyond 32 bits
        replaced("encoding=\"csv\"", "encoding=\"base64\""),
        replaced("tilewidth=\"32\" tileheight=\"16\" tilecount",
                 "tilewidth=\"0\" tileheight=\"16\" tilecount"),
    };
    for (const auto& xml : cases) {
        // Cleared for each case so that the count below covers this parse alone.
        lines.clear();
        EXPECT_FALSE(TmxMapInfo::parse(xml, "bad.tmx")) << xml;
        ASSERT_EQ(lines.size(), 1u) << xml;
        EXPECT_NE(lines[0].find("bad.tmx"), std::string::npos) << lines[0];
    }
}

TEST_F(TmxMapInfoTest, DamagedFilesNeverCrashAndNeverGiveAShortLayer) {
    // Deterministic byte damage: overwritten, dropped and truncated files.
    const std::string good = kSmallMap;
    uint32_t seed = 12345;
    // The multiplication wraps modulo 2^32, which is defined for unsigned values, so the fixed
    // seed repeats the same damage on every run.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const char bytes[] = "<>=\"/,0123456789 \nax";
    for (int round = 0; round < 3000; ++round) {
        std::string xml = good;
        for (int edits = 1 + next() % 4; edits > 0; --edits) {
            size_t at = next() % xml.size();
            switch (next() % 3) {
                case 0:
                    // sizeof counts the terminating zero, so 1 is taken off to pick from the
                    // visible characters.
                    xml[at] = bytes[next() % (sizeof bytes - 1)];
                    break;
                case 1:
                    // Removes 1 to 8 bytes; erase stops at the end of the string if fewer are
                    // left.
                    xml.erase(at, 1 + next() % 8);
                    break;
                default:
                    xml.resize(at);
                    break;
            }
            // Cutting at position 0 or erasing the rest can empty the text, and another edit would
            // then take a remainder by zero.
            if (xml.empty()) break;
        }
        auto info = TmxMapInfo::parse(xml, "damaged.tmx");
        if (!info) continue;
        for (const auto& layer : info->layers) {
            // The cast comes first so that the product is computed as size_t; damaged digits can
            // make the dimensions large.
            ASSERT_EQ(layer.gids.size(), static_cast<size_t>(layer.width) * layer.height) << xml;
        }
    }
}

TEST_F(TmxMapInfoTest, GeneratedBattleMapHasAFullRoadLayer) {
    const char* assets = std::getenv("SNAKE_ASSETS");
    std::string path = std::string(assets ? assets : "") + "/map/map.tmx";
    // The map is a generated asset, so its absence skips the test instead of failing it.
    if (!eng::FileUtils::getInstance().isFileExist(path)) GTEST_SKIP() << "no generated map at " << path;
    auto info = TmxMapInfo::loadFile(path);
    ASSERT_TRUE(info);
    const TmxMapInfo::Layer* road = info->findLayer("road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->width, info->width);
    EXPECT_EQ(road->height, info->height);
    // Beans are spread over 5x5 window-sized areas, so the map holds at least that many tiles.
    EXPECT_GE(info->width, 5 * (1920 / info->tileWidth));
    // The divisions round down: with 64 px tiles the map needs 5 x 30 = 150 columns and 5 x 16 =
    // 80 rows.
    EXPECT_GE(info->height, 5 * (1080 / info->tileHeight));
    for (uint32_t gid : road->gids) EXPECT_LE(gid, 2u);
}

}  // namespace
