// The frames that used to hitch: the first frame of each screen (boot, login, menu, loading,
// battle), the frame of the player's death, the frames after it until the result panel is up
// (the panel opens, the records are saved), and the way back to the menu from the panel, each
// one frame's whole main-thread work: update, drawing and present on a 1920 x 1080 renderer
// (software surface, or a window's GPU renderer under xvfb-run). The player dies for real: it is
// steered into the nearest border, as a player's finger would, and the game's own collision ends
// it. Each run starts with no picture loaded, as a launch does. Counters: milliseconds of the
// worst such frame over the runs (the goal is none over 8 ms), and steady_ms, the median battle
// frame before the death, which the death and result frames carry too.
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/frame_hitch

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Backend.h"
#include "engine/scene/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LoginScene.h"
#include "game/screens/LogoScene.h"
#include "game/screens/StartScene.h"
#include "game/hud/ResultLayer.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFramesAfterDeath = 90;  // the panel opens 0.8 s after the death
constexpr int kMaxWaitFrames = 1200;

// Draws every frame onto the bench's renderer, as the window does.
class DrawBackend : public eng::Backend {
public:
    explicit DrawBackend(eng::Renderer& renderer, SDL_Renderer* sdl) : renderer_(renderer), sdl_(sdl) {}
    void pollInput(eng::Director&) override {}
    bool shouldRender(eng::Director&) override { return true; }
    void render(eng::Director&, eng::Scene* scene) override {
        renderer_.clear(eng::Color4B::BLACK);
        if (scene) scene->visit(renderer_, eng::Transform::IDENTITY);
        SDL_RenderFlush(sdl_);
        renderer_.present();
    }

private:
    eng::Renderer& renderer_;
    SDL_Renderer* sdl_;
};

// Milliseconds of `work` followed by one whole frame.
double timedFrame(const std::function<void()>& work = {}) {
    auto start = std::chrono::steady_clock::now();
    if (work) work();
    eng::Director::getInstance()->mainLoop(kDt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs frames until the running scene is a T; the milliseconds of the frame that brought it.
template <class T>
double firstFrameOf() {
    for (int i = 0; i < kMaxWaitFrames; ++i) {
        double ms = timedFrame();
        if (dynamic_cast<T*>(eng::Director::getInstance()->getRunningScene())) return ms;
    }
    return -1;
}

// Turns the player toward the border nearest its head.
void steerIntoBorder(GameLayer& world) {
    const eng::Vec2 head = world.player->getHeadPos();
    const eng::Size map = world.getMapSize();
    const float left = head.x, right = map.width - head.x, bottom = head.y, top = map.height - head.y;
    const float nearest = std::min(std::min(left, right), std::min(bottom, top));
    eng::Vec2 dir(0, nearest == bottom ? -1.0f : 1.0f);
    if (nearest == left) dir = eng::Vec2(-1, 0);
    if (nearest == right) dir = eng::Vec2(1, 0);
    world.player->setNextDir(dir);
}

bool playerAlive() {
    GameLayer* world = GameLayer::current();
    return world && world->player && world->player->getStatus() != Snake::STATUS::DEAD;
}

// Steers the player into the border until it dies; the milliseconds of the frame of the death.
double deathFrame() {
    for (int i = 0; i < kMaxWaitFrames; ++i) {
        if (GameLayer* world = GameLayer::current(); world && world->player) steerIntoBorder(*world);
        double ms = timedFrame();
        if (!playerAlive()) return ms;
    }
    return -1;
}

ResultLayer* resultPanel() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* panel = dynamic_cast<ResultLayer*>(child.get())) return panel;
    return nullptr;
}

void runFlow(benchmark::State& state, bool gpu) {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (gpu) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
    }
    if (!sdl) {
        state.SkipWithError(gpu ? "no GPU window (run under xvfb-run)" : "no software renderer");
        return;
    }
    prepareBattleProcess("frame_hitch_bench");
    FrontHooks::install();
    constexpr int kCounters = 9;
    // boot, login, menu, loading, battle, death, the frames after it, back to the menu, and the
    // median frame of the battle before the death, for comparison
    double worst[kCounters] = {};
    {
        eng::Renderer renderer(sdl, kWidth, kHeight);
        renderer.makeCurrent();
        DrawBackend backend(renderer, sdl);
        eng::Director* director = eng::Director::getInstance();
        director->setBackend(&backend);
        for (auto _ : state) {
            director->shutdown();
            director->mainLoop(kDt);
            UserInfo::getInstance()->usedAiNames.clear();
            // Every run starts as a launch does, with no picture loaded.
            eng::SpriteFrameCache::getInstance().removeSpriteFrames();
            eng::TextureCache::getInstance().removeAllTextures();
            double ms[kCounters];
            ms[0] = timedFrame([] { eng::Director::getInstance()->runWithScene(LogoScene::create()); });
            ms[1] = firstFrameOf<LoginScene>();
            MySqlite* db = MySqlite::getInstance();
            db->openSqlite();
            UserInfo::getInstance()->readVisitorUserData("visitor");
            db->closeSqlite();
            ms[2] = timedFrame([] { eng::Director::getInstance()->replaceScene(StartScene::create()); });
            for (int i = 0; i < 30; ++i) timedFrame();
            ms[3] = timedFrame([] {
                UserInfo::getInstance()->playMode = UserInfo::PlayMode::ENDLESS;
                eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::GAME));
            });
            ms[4] = firstFrameOf<GameScene>();
            std::vector<double> steady;
            for (int i = 0; i < 60; ++i) steady.push_back(timedFrame());
            std::nth_element(steady.begin(), steady.begin() + 30, steady.end());
            ms[8] = steady[30];
            ms[5] = deathFrame();
            ms[6] = 0;
            for (int i = 0; i < kFramesAfterDeath; ++i) ms[6] = std::max(ms[6], timedFrame());
            ResultLayer* panel = resultPanel();
            if (ms[5] < 0 || !panel) {
                state.SkipWithError(ms[5] < 0 ? "the player did not die" : "no result panel after the death");
                break;
            }
            ms[7] = timedFrame([panel] { panel->backCallback(nullptr); });
            for (int k = 0; k < kCounters; ++k) worst[k] = std::max(worst[k], ms[k]);
            state.SetIterationTime(ms[5] / 1000.0);
        }
        director->shutdown();
        director->setBackend(nullptr);
    }
    const char* names[kCounters] = {"boot_ms",  "login_ms", "menu_ms",   "loading_ms",
                                    "battle_ms", "death_ms", "result_ms", "back_menu_ms", "steady_ms"};
    for (int k = 0; k < kCounters; ++k) state.counters[names[k]] = worst[k];
    SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
}

BENCHMARK_CAPTURE(runFlow, Software, false)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runFlow, Gpu, true)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
