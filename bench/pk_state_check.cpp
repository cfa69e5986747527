// The relay's state check alone: one state as the game writes it (compact RapidJSON, six trail
// points per segment), for a short, a typical and a long snake. Every post of every player
// goes through it, so its cost is a floor under the cost of a relay.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "service/rooms/PkState.h"

namespace {

std::string gameState(int len) {
    std::string xs, ys;
    for (int i = 0; i < 6 * len; ++i) {
        xs += (i ? "," : "") + std::to_string(1000 + i * 5 % 8000);
        ys += (i ? "," : "") + std::to_string(2600 + int(40 * std::sin(i * 0.1)));
    }
    return "{\"uid\":\"v1766491200123\",\"name\":\"Player "
           "7\",\"roomId\":\"0123456789abcdef0123456789abcdef\","
           "\"playerId\":7,\"curSpeedScale\":1,\"len\":" +
           std::to_string(len) +
           ",\"breakNum\":2,\"snakeScale\":0.7,\"isInvincible\":0,\"status\":0,\"dirX\":0.7071067690849304,"
           "\"dirY\":-0.7071067690849304,\"posXList\":[" +
           xs + "],\"posYList\":[" + ys + "],\"updateTime\":1766491200}";
}

void BM_PkStateCheck(benchmark::State& state) {
    const std::string text = gameState(int(state.range(0)));
    if (!svc::PkState::check(text)) state.SkipWithError("the sample state is refused");
    for (auto _ : state) benchmark::DoNotOptimize(svc::PkState::check(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_PkStateCheck)->Arg(5)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
