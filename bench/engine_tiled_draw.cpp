// Cost of drawing the battle map's tile layer for one frame on the software renderer that
// headless captures use, at the generated map's size (80 x 50 tiles of 120 x 104 px).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/tiled/TiledMap.h"

namespace {

std::string writeMap(const std::string& dir) {
    std::vector<uint8_t> rgba(240 * 104 * 4, 200);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // opaque, as the generated tiles are
    eng::PngWriter::write(dir + "/tiles.png", rgba.data(), 240, 104, 240 * 4);
    std::string csv;
    for (int i = 0; i < 80 * 50; ++i) csv += std::string(i ? "," : "") + (i % 7 == 0 ? "2" : "1");
    std::ofstream(dir + "/map.tmx")
        << "<map orientation=\"orthogonal\" width=\"80\" height=\"50\" tilewidth=\"120\" tileheight=\"104\">"
           "<tileset firstgid=\"1\" name=\"f\" tilewidth=\"120\" tileheight=\"104\" tilecount=\"2\" "
           "columns=\"2\">"
           "<image source=\"tiles.png\" width=\"240\" height=\"104\"/></tileset>"
           "<layer name=\"road\" width=\"80\" height=\"50\"><data encoding=\"csv\">"
        << csv << "</data></layer></map>";
    return dir + "/map.tmx";
}

void BM_TileLayerFrame(benchmark::State& state) {
    std::string dir = std::filesystem::temp_directory_path() / ("tiledbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto map = eng::TiledMap::create(writeMap(dir));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        eng::Renderer renderer(sdl, 1920, 1080);
        float x = 0;
        for (auto _ : state) {
            // The camera wanders over the map as it does following a snake.
            x = x > 7000 ? 0 : x + 13;
            map->setPosition(-x, -2000);
            renderer.clear(eng::Color4B::BLACK);
            map->visit(renderer, eng::Transform::IDENTITY);
            SDL_RenderFlush(sdl);
        }
        state.counters["tiles"] = static_cast<double>(map->getLayer("road")->getDrawnTileCount());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TileLayerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
