// Frame intervals when nothing but the wait paces the loop (no vsync): the pacer against a
// plain whole-millisecond sleep of what is left of the interval. The counter mean_ms should be
// 16.667 (1/60 s); the plain sleep truncates and runs fast.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/platform/FramePacer.h"

namespace {

constexpr double kInterval = 1.0 / 60.0;
constexpr double kWorkSeconds = 0.004;  // a frame's own work, spent before the wait

void spendWork() {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWorkSeconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

void report(benchmark::State& state, double seconds, long frames) {
    state.counters["mean_ms"] = frames > 0 ? seconds * 1000.0 / static_cast<double>(frames) : 0;
}

void BM_PacerExact(benchmark::State& state) {
    eng::FramePacer pacer;
    pacer.start();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        spendWork();
        double took = pacer.waitForNextFrame(kInterval);
        state.SetIterationTime(took);
        total += took;
        ++frames;
    }
    report(state, total, frames);
}

// The loop as it was: sleep what is left, truncated to whole milliseconds.
void BM_PlainSleep(benchmark::State& state) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        spendWork();
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        if (elapsed < kInterval) {
            SDL_Delay(static_cast<Uint32>((kInterval - elapsed) * 1000.0));
            elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        }
        last = SDL_GetPerformanceCounter();
        state.SetIterationTime(elapsed);
        total += elapsed;
        ++frames;
    }
    report(state, total, frames);
}

BENCHMARK(BM_PlainSleep)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacerExact)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
