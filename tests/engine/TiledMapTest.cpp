/*
 * Writes a tileset picture and a TMX map into a temporary directory, loads them as a TiledMap and
 * checks what the map reports and draws. Tile coordinates count rows from the top while node
 * positions count pixels from the bottom, and several expectations pin down that conversion. The
 * last test renders into a plain SDL surface and reads pixels back, so it needs no window. Log
 * lines are captured throughout, because a failed lookup or load is expected to log exactly one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TiledMap.h"

namespace {

using eng::RefPtr;
using eng::TiledMap;
using eng::Vec2;

// Two 8x8 tiles side by side: GID 1 green, GID 2 red.
std::string writeTileset(const TempDir& dir) {
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[(y * 16 + x) * 4];
            p[0] = x < 8 ? 0 : 255;
            p[1] = x < 8 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    std::string path = dir.file("tiles.png");
    EXPECT_TRUE(eng::PngWriter::write(path, rgba.data(), 16, 8, 16 * 4));
    return path;
}

// A width x height map of `tile` px tiles in one layer "road": all 1, the top-left tile 2.
std::string writeMap(const TempDir& dir, int width, int height, int tile) {
    // The map names its picture as plain tiles.png, so the tileset has to lie in the same
    // directory.
    writeTileset(dir);
    std::string csv;
    // The comma goes before each number but the first; index 0 is the top-left tile because rows
    // are stored from the top.
    for (int i = 0; i < width * height; ++i) csv += std::string(i ? "," : "") + (i == 0 ? "2" : "1");
    std::string w = std::to_string(width), h = std::to_string(height), t = std::to_string(tile);
    return dir.write("map.tmx", "<map orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h +
                                    "\" tilewidth=\"" + t + "\" tileheight=\"" + t +
                                    "\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" "
                                    "tilecount=\"2\" columns=\"2\"><image source=\"tiles.png\" width=\"16\" "
                                    "height=\"8\"/></tileset><layer name=\"road\" width=\"" +
                                    w + "\" height=\"" + h + "\"><data encoding=\"csv\">" + csv +
                                    "</data></layer></map>");
}

class TiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previous = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { eng::setLogSink(previous); }
    TempDir dir;
    eng::LogSink previous;
    std::vector<std::string> lines;
};

TEST_F(TiledMapTest, SizesLayersAndTilesCountedFromTheTop) {
    RefPtr<TiledMap> map = TiledMap::create(writeMap(dir, 4, 3, 32));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), eng::Size(4, 3));
    EXPECT_EQ(map->getTileSize(), eng::Size(32, 32));
    EXPECT_EQ(map->getContentSize(), eng::Size(128, 96));
    eng::TileLayer* road = map->getLayer("road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getTileGIDAt(Vec2(0, 0)), 2u);  // top-left
    EXPECT_EQ(road->getTileGIDAt(Vec2(3, 2)), 1u);  // bottom-right
    // Column 4 is one past the last column of a map 4 wide; it must give 0, not the first tile of
    // the next row.
    EXPECT_EQ(road->getTileGIDAt(Vec2(4, 0)), 0u);
    // Row 0 of 3 has two rows below it, so its lower edge is at 2 x 32 = 64; the bottom row in the
    // next check sits at 0.
    EXPECT_EQ(road->getPositionAt(Vec2(0, 0)), Vec2(0, 64));
    EXPECT_EQ(road->getTileRect(Vec2(3, 2)).origin, Vec2(96, 0));
    EXPECT_TRUE(lines.empty());

    EXPECT_EQ(map->getLayer("water"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("water"), std::string::npos);
}

TEST_F(TiledMapTest, MissingFileGivesNull) {
    EXPECT_FALSE(TiledMap::create(dir.file("none.tmx")));
    EXPECT_EQ(lines.size(), 1u);
}

// The map measures 9600 x 5440 px. Placing it at y = 1080 - 5440 = -4360 brings its upper edge to
// 1080, the top of the screen.
TEST_F(TiledMapTest, BattleSizedMapDrawsOnlyTheTilesOnScreen) {
    RefPtr<TiledMap> map = TiledMap::create(writeMap(dir, 150, 85, 64));
    ASSERT_TRUE(map);
    // The map's top-left corner at the screen's top-left corner.
    map->setPosition(0, 1080 - 85 * 64);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner block ends the engine's renderer before the SDL renderer it draws with is
        // destroyed.
        eng::Renderer renderer(sdl, 1920, 1080);
        renderer.clear(eng::Color4B(0, 0, 0, 255));
        map->visit(renderer, eng::Transform::IDENTITY);
        // SDL may hold draw commands back in a batch; without the flush the surface could be read
        // before the tiles are in it.
        SDL_RenderFlush(sdl);
        eng::TileLayer* road = map->getLayer("road");
        // 30 (or 31) columns by 17 (or 18) rows, not 150 x 85.
        EXPECT_GT(road->getDrawnTileCount(), 30u * 16u);
        EXPECT_LE(road->getDrawnTileCount(), 31u * 18u);
        auto pixel = [&](int x, int y) {
            // Rows are pitch bytes apart, which may be more than 4 x width. RGBA32 puts red, green
            // and blue in that byte order on any machine.
            const uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // This is the centre of a 64 px cell, so the 8 px tile picture must have been stretched to
        // fill it.
        EXPECT_EQ(pixel(32, 32), (std::vector<int>{255, 0, 0}));  // the top-left tile is the red one
        EXPECT_EQ(pixel(96, 32), (std::vector<int>{0, 255, 0}));
        EXPECT_EQ(pixel(1900, 1060), (std::vector<int>{0, 255, 0}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
