// Whole frames of an endless battle short of drawing (update, timers with bean top-up, removals
// and replacements; bench/visible_snakes times the drawing) in worlds of 1, 2, 5, 10 and 20 times the game's
// snakes and beans. A bigger world is a bigger map: with map_grows=1 (the measure) the map's area
// grows with the population, the game's map repeated, so snakes and beans are as dense as in the
// game and meet, die and are replaced as often. map_grows=0 packs them all onto the game's map,
// where crowding alone makes deaths and replacements grow faster than the population. A world
// that scales costs the same per snake segment at every size: the counter seg_ns (the frame's CPU
// time on the main thread over live segments) should stay flat; map_w and map_h give the map's
// size in pixels. The added snakes start short, so a bigger world holds more beans per segment
// than the game's: item_ns counts segments and beans alike.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sys/resource.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "bench/BattleBenchSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/common/Global.h"
#include "game/world/GameLayer.h"
#include "tests/engine/TempDir.h"

namespace {

using battlebench::kDt;
constexpr int kGameAi = 20;
constexpr int kGameBeans = 375;
constexpr int kFramesPerWorld = 120;
const char* const kMapFile = "map/map.tmx";

// The main thread's CPU time: what the frame costs, whatever else the machine runs meanwhile.
double threadSeconds() {
    rusage used{};
    getrusage(RUSAGE_THREAD, &used);
    const timeval total{used.ru_utime.tv_sec + used.ru_stime.tv_sec, used.ru_utime.tv_usec + used.ru_stime.tv_usec};
    return static_cast<double>(total.tv_sec) + static_cast<double>(total.tv_usec) * 1e-6;
}

// The value of `name="..."` in `tag`.
int attribute(const std::string& tag, const std::string& name) {
    const size_t at = tag.find(" " + name + "=\"");
    return at == std::string::npos ? 0 : std::atoi(tag.c_str() + at + name.size() + 3);
}

// The tile numbers of the map's one layer, row by row.
std::vector<std::string> layerTiles(const std::string& csvText) {
    std::vector<std::string> gids;
    std::stringstream csv(csvText);
    for (std::string gid; std::getline(csv, gid, ',');) {
        const size_t from = gid.find_first_not_of("\r\n "), to = gid.find_last_not_of("\r\n ");
        if (from != std::string::npos) gids.push_back(gid.substr(from, to - from + 1));
    }
    return gids;
}

// The map `xml` with `scale` times its area, its tiles repeated; its tile picture is looked up in
// `tileFolder`. Empty when the map is not one layer of CSV tiles.
std::string grownMap(const std::string& xml, const std::string& tileFolder, int scale) {
    const size_t mapTag = xml.find("<map "), data = xml.find("<data"), csvTo = xml.find("</data>");
    if (mapTag == std::string::npos || data == std::string::npos || csvTo == std::string::npos) return "";
    const size_t csvFrom = xml.find('>', data) + 1;
    const std::string mapAttributes = xml.substr(mapTag, xml.find('>', mapTag) - mapTag);
    const int w = attribute(mapAttributes, "width"), h = attribute(mapAttributes, "height");
    const std::vector<std::string> gids = layerTiles(xml.substr(csvFrom, csvTo - csvFrom));
    if (w <= 0 || h <= 0 || gids.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return "";
    const int bigW = static_cast<int>(std::lround(w * std::sqrt(scale)));
    const int bigH = static_cast<int>(std::lround(h * std::sqrt(scale)));
    std::string tiles;
    for (int y = 0; y < bigH; ++y) {
        tiles += '\n';
        for (int x = 0; x < bigW; ++x) {
            tiles += gids[static_cast<size_t>((y % h) * w + x % w)];
            if (y + 1 < bigH || x + 1 < bigW) tiles += ',';
        }
    }
    auto sizeText = [](int width, int height) {
        return "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    };
    const std::string size = sizeText(w, h), bigSize = sizeText(bigW, bigH);
    std::string big = xml.substr(0, csvFrom) + tiles + '\n' + xml.substr(csvTo);
    for (size_t at = big.find(size); at != std::string::npos; at = big.find(size, at + bigSize.size()))
        big.replace(at, size.size(), bigSize);  // the map's and the layer's
    const size_t source = big.find("source=\"");
    if (source == std::string::npos) return "";
    big.insert(source + 8, tileFolder);
    return big;
}

// A folder holding the grown map for `scale` (made once, kept for the process), to go first in
// the search paths; empty when it could not be made.
std::string grownMapFolder(int scale) {
    static std::map<int, std::unique_ptr<TempDir>> folders;
    if (auto found = folders.find(scale); found != folders.end()) return found->second->path();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string original = files.fullPathForFilename(kMapFile);
    const std::string big =
        grownMap(files.getStringFromFile(kMapFile), original.substr(0, original.rfind('/') + 1), scale);
    if (original.empty() || big.empty()) return "";
    auto dir = std::make_unique<TempDir>("world_scale_map");
    std::filesystem::create_directories(dir->path() + "map");
    dir->write(kMapFile, big);
    return folders.emplace(scale, std::move(dir)).first->second->path();
}

GameLayer* startWorld(int scale, bool mapGrows) {
    prepareBattleProcess("world_scale_bench");
    // The assets' folder stays last; a scaled map's folder goes before it.
    static const std::vector<std::string> assets = eng::FileUtils::getInstance().getSearchPaths();
    eng::FileUtils::getInstance().setSearchPaths(assets);
    if (mapGrows && scale > 1) {
        std::vector<std::string> paths = assets;
        paths.insert(paths.begin(), grownMapFolder(scale));
        if (paths.front().empty()) return nullptr;
        eng::FileUtils::getInstance().setSearchPaths(paths);
    }
    GameLayer* layer = battlebench::startBattle("world_scale_bench");
    eng::Director* director = eng::Director::getInstance();
    eng::Size map = layer->getMapSize();
    AI* ai = layer->ai;
    while (ai->enemies.size() < static_cast<size_t>(kGameAi * scale))
        ai->addNewEnemy(EnemySnake::randomPosition(layer->tiledMap));
    while (layer->foods.size() < static_cast<size_t>(kGameBeans * scale)) {
        auto bean = Food::createWithBean(Food::FoodType::BEAN, -1, 0, 0);
        bean->setPosition(Global::randFloat(100, map.width - 100), Global::randFloat(100, map.height - 100));
        layer->appendFood(bean);
    }
    for (int i = 0; i < 30; ++i) director->mainLoop(kDt);  // new segments find their places
    if (layer->player) {
        layer->player->unschedule("spellInvincible");
        layer->player->setInvincible(true);
    }
    return layer;
}

long liveSegments(GameLayer* layer) {
    long segments = layer->player ? layer->player->getLength() : 0;
    for (const auto& snake : layer->ai->enemies) segments += snake->getLength();
    return segments;
}

void BM_WorldScale(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool mapGrows = state.range(1) != 0;
    eng::Director* director = eng::Director::getInstance();
    GameLayer* layer = nullptr;
    double seconds = 0;
    long segmentFrames = 0, itemFrames = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerWorld == 0) layer = startWorld(scale, mapGrows);
        if (!layer) {
            state.SkipWithError("no grown map");
            return;
        }
        if (Snake* player = layer->player.get()) player->setNextDir(player->getCurDir().rotateByAngle(0.1f));
        const long segments = liveSegments(layer);
        const double start = threadSeconds();
        director->mainLoop(kDt);
        const double took = threadSeconds() - start;
        state.SetIterationTime(took);
        seconds += took;
        segmentFrames += segments;
        itemFrames += segments + static_cast<long>(layer->foods.size());
    }
    state.counters["seg_ns"] = segmentFrames > 0 ? seconds * 1e9 / static_cast<double>(segmentFrames) : 0;
    state.counters["item_ns"] = itemFrames > 0 ? seconds * 1e9 / static_cast<double>(itemFrames) : 0;
    state.counters["snakes"] = static_cast<double>(layer->ai->enemies.size() + (layer->player ? 1 : 0));
    state.counters["segments"] = static_cast<double>(liveSegments(layer));
    state.counters["food"] = static_cast<double>(layer->foods.size());
    state.counters["map_w"] = layer->getMapSize().width;
    state.counters["map_h"] = layer->getMapSize().height;
}

BENCHMARK(BM_WorldScale)
    ->ArgNames({"scale", "map_grows"})
    ->ArgsProduct({{1, 2, 5, 10, 20}, {1, 0}})
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
