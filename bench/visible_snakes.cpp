// A crowded screen: N snakes of 10-30 segments around the player, all on screen, in a real
// endless battle at 1920 x 1080. Each frame's three parts are timed apart: update (the world and
// its timers), visit (walking the scene and building quads) and present (rasterising and showing).
// Drawn on the software renderer's surface and, when a window opens (under Xvfb: Mesa's
// llvmpipe), on the GPU renderer with the window's linear filtering. Each runs with culling (the
// game as it is) and with every snake, bean and the backdrop drawn whole, as before culling: the
// same run shows both.
// The snakes are past their start-up shields, as nearly all are in a running battle (a shield
// lasts the first 3 s of a snake and spans its whole length: 150 of them fill about 20 screens).
// GpuShielded shows that moment anyway: every snake just born, shield and all. GpuOffScreen
// puts the whole crowd off screen: what culling leaves of the visit.
// Counters per frame besides the times: CPU time of all the process's threads, draw calls, how
// many changed texture or blending, and the pixels covered in whole screens, blended and copied
// (overdraw counted each time).
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/visible_snakes

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "bench/BattleBenchSupport.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/world/GameLayer.h"

namespace {

using battlebench::kDt;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFramesPerWorld = 60;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of the whole process, every thread (Mesa's llvmpipe rasterises on its own):
// steadier than wall time on a loaded machine.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Every snake and bean under `node` (the AI's snakes sit one level down).
void setCullingBelow(eng::Node* node, bool on) {
    for (const auto& child : node->getChildren()) {
        if (dynamic_cast<Snake*>(child.get()) || dynamic_cast<Food*>(child.get()))
            child->setCullOffScreen(on);
        else
            setCullingBelow(child.get(), on);
    }
}

// The world's off-screen skipping turned on (as the game runs) or off (everything drawn).
void setCulling(GameLayer* layer, bool on) {
    for (const auto& child : layer->getChildren()) {
        if (auto* backdrop = dynamic_cast<eng::NineSliceSprite*>(child.get()))
            backdrop->setCoveredBy(on ? layer->tiledMap : nullptr);
    }
    setCullingBelow(layer->tiledMap, on);
}

// The start-up shield ends now (it fades out in kShieldFadeFrames); the bench keeps the snake
// from dying all the same.
void endShield(Snake* snake) {
    snake->unschedule("spellInvincible");
    snake->spellInvincible(0);
    snake->setInvincible(true);
}
constexpr int kShieldFadeFrames = 15;

// Where the crowd is: on screen past its shields (the measure), on screen just born with them,
// or all of it off screen to the left and right (the culled visit then costs per snake, not per
// segment).
enum class Crowd { ON_SCREEN, SHIELDED, OFF_SCREEN };

GameLayer* startCrowd(int snakes, bool culling, Crowd crowd) {
    GameLayer* layer = battlebench::startBattle("visible_snakes_bench");
    eng::Director* director = eng::Director::getInstance();
    layer->player->unschedule("spellInvincible");
    layer->player->setInvincible(true);
    const eng::Vec2 head = layer->player->getHeadPos();
    AI* ai = layer->ai;
    while (ai->enemies.size() < static_cast<size_t>(snakes)) {
        const float x = crowd == Crowd::OFF_SCREEN
                            ? (Global::randInt(0, 2) ? 1.0f : -1.0f) * Global::randFloat(2500, 3500)
                            : Global::randFloat(-850, 850);
        ai->addNewEnemy(head + eng::Vec2(x, Global::randFloat(-450, 450)));
    }
    for (auto& snake : ai->enemies) {
        snake->setInvincible(true);
        const int target = Global::randInt(10, 31);
        while (snake->getLength() < target) snake->addBody();
    }
    if (crowd != Crowd::SHIELDED) {
        endShield(layer->player.get());
        for (auto& snake : ai->enemies) endShield(snake.get());
    }
    // New segments find their places, ended shields fade out.
    for (int i = 0; i < 10 + kShieldFadeFrames; ++i) director->mainLoop(kDt);
    setCulling(layer, culling);
    return layer;
}

// The output: a software renderer on a surface, or a window's GPU renderer.
struct Output {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;

    bool open(bool gpu) {
        if (gpu) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the game's window
            window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
            if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
        }
        if (!sdl) return false;
        renderer = std::make_unique<eng::Renderer>(sdl, kWidth, kHeight);
        renderer->makeCurrent();
        return true;
    }
    ~Output() {
        eng::Director::getInstance()->shutdown();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
};

void runCrowd(benchmark::State& state, bool gpu, bool culling, Crowd crowd = Crowd::ON_SCREEN) {
    const int snakes = static_cast<int>(state.range(0));
    Output output;
    if (!output.open(gpu)) {
        state.SkipWithError(gpu ? "no GPU window (run under xvfb-run)" : "no software renderer");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    GameLayer* layer = nullptr;
    double update = 0, visit = 0, present = 0;
    double draws = 0, stateChanges = 0, blended = 0, copied = 0, cpu = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kFramesPerWorld == 0) layer = startCrowd(snakes, culling, crowd);
        if (Snake* player = layer->player.get()) player->setNextDir(player->getCurDir().rotateByAngle(0.05f));
        const double cpuStart = processCpuSeconds();
        auto start = Clock::now();
        director->mainLoop(kDt);
        const double u = since(start);
        start = Clock::now();
        output.renderer->clear(eng::Color4B::BLACK);
        director->getRunningScene()->visit(*output.renderer, eng::Transform::IDENTITY);
        const double v = since(start);
        start = Clock::now();
        const eng::Renderer::Stats& stats = output.renderer->getStats();
        draws += output.renderer->getDrawCallCount();
        stateChanges += stats.stateChanges;
        blended += stats.blendedPixels;
        copied += stats.copiedPixels;
        SDL_RenderFlush(output.sdl);
        output.renderer->present();
        const double p = since(start);
        cpu += processCpuSeconds() - cpuStart;
        update += u;
        visit += v;
        present += p;
        state.SetIterationTime(u + v + p);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = update * 1000.0 / n;
    state.counters["visit_ms"] = visit * 1000.0 / n;
    state.counters["present_ms"] = present * 1000.0 / n;
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    const double screen = static_cast<double>(kWidth) * kHeight;
    state.counters["draws"] = draws / n;
    state.counters["switches"] = stateChanges / n;
    state.counters["blended_screens"] = blended / screen / n;
    state.counters["copied_screens"] = copied / screen / n;
}

#define CROWDS ->Arg(20)->Arg(80)->Arg(150)->Iterations(180)->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK_CAPTURE(runCrowd, SoftwareAllDrawn, false, false) CROWDS;
BENCHMARK_CAPTURE(runCrowd, SoftwareCulled, false, true) CROWDS;
BENCHMARK_CAPTURE(runCrowd, GpuAllDrawn, true, false) CROWDS;
BENCHMARK_CAPTURE(runCrowd, GpuCulled, true, true) CROWDS;
BENCHMARK_CAPTURE(runCrowd, GpuOffScreen, true, true, Crowd::OFF_SCREEN)
    ->Arg(150)
    ->Iterations(180)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runCrowd, GpuShielded, true, true, Crowd::SHIELDED)
    ->Arg(150)
    ->Iterations(180)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
