// What packing a relayed state costs when it is posted, and what it saves: the time to pack one
// state of the game's own writer (and its CRC-32), and the bytes of a packed reply of nine states
// against the plain reply, for snakes of 10, 20 and 100 segments.
#include <benchmark/benchmark.h>

#include "bench/TrailState.h"
#include "service/rooms/PackedRelay.h"

namespace {

void BM_PackState(benchmark::State& state) {
    const int len = int(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) texts.push_back(TrailState(i, len).next("12"));
    size_t i = 0, bytes = 0, packedBytes = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        auto packed = svc::PackedState::pack({text});
        bytes += text.size() + 1;
        packedBytes += packed->deflated().size();
        benchmark::DoNotOptimize(packed);
    }
    state.counters["ratio"] = double(bytes) / double(packedBytes);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_PackState)->Arg(10)->Arg(20)->Arg(100);

// A reply to one member of a full room: the other nine's states.
void BM_JoinReply(benchmark::State& state) {
    const int len = int(state.range(0));
    std::vector<std::shared_ptr<const svc::PackedState>> packed;
    size_t plain = 1;
    for (int i = 0; i < 9; ++i) {
        const std::string text = TrailState(i, len).next("12");
        packed.push_back(svc::PackedState::pack({text}));
        plain += text.size() + 1;
    }
    std::vector<svc::SharedText> pieces;
    size_t gzip = 0;
    for (auto _ : state) {
        pieces.clear();
        svc::appendPackedRelay(packed, pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    for (const auto& piece : pieces) gzip += piece.text.size();
    state.counters["plain_B"] = double(plain);
    state.counters["gzip_B"] = double(gzip);
    state.counters["ratio"] = double(plain) / double(gzip);
}
BENCHMARK(BM_JoinReply)->Arg(10)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
