// The frames that used to hitch: the first frame of each screen (boot, login, menu, loading,
// battle) and the frame of the player's death with the frames after it (the result panel opens,
// the records are saved), each one frame's whole main-thread work: update, drawing and present
// on a 1920 x 1080 renderer (software surface, or a window's GPU renderer under xvfb-run).
// Counters: milliseconds of the worst such frame over the runs; the goal is none over 8 ms.
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/frame_hitch

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LoginScene.h"
#include "game/screens/LogoScene.h"
#include "game/screens/StartScene.h"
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
    double worst[6] = {0, 0, 0, 0, 0, 0};  // boot, login, menu, loading, battle, death and after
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
            double ms[6];
            ms[0] = timedFrame([] { eng::Director::getInstance()->runWithScene(LogoScene::create()); });
            ms[1] = firstFrameOf<LoginScene>();
            MySqlite* db = MySqlite::getInstance();
            db->openSqlite();
            UserInfo::getInstance()->readVisitorUserData("visitor");
            db->closeSqlite();
            ms[2] = timedFrame([] { eng::Director::getInstance()->replaceScene(StartScene::create()); });
            for (int i = 0; i < 30; ++i) timedFrame();
            ms[3] = timedFrame([] {
                eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::GAME));
            });
            ms[4] = firstFrameOf<GameScene>();
            for (int i = 0; i < 60; ++i) timedFrame();
            ms[5] = timedFrame([] {
                if (GameLayer* world = GameLayer::current())
                    if (world->player) world->player->setStatus(Snake::STATUS::DEAD);
            });
            for (int i = 0; i < kFramesAfterDeath; ++i) ms[5] = std::max(ms[5], timedFrame());
            for (int k = 0; k < 6; ++k) worst[k] = std::max(worst[k], ms[k]);
            state.SetIterationTime(ms[5] / 1000.0);
        }
        director->shutdown();
        director->setBackend(nullptr);
    }
    const char* names[6] = {"boot_ms", "login_ms", "menu_ms", "loading_ms", "battle_ms", "death_ms"};
    for (int k = 0; k < 6; ++k) state.counters[names[k]] = worst[k];
    SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
}

BENCHMARK_CAPTURE(runFlow, Software, false)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runFlow, Gpu, true)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
