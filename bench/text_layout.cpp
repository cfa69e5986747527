// Line breaking of long notices: a Chinese text broken to the notice box's width, at several
// lengths, so that the time per character shows whether breaking stays linear.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string chineseText(size_t characters) {
    const std::string sample = "贪吃蛇大作战开始了，吃豆子长大！";  // 16 characters
    std::string text;
    for (size_t i = 0; i < characters; ++i) text += sample.substr((i % 16) * 3, 3);
    return text;
}

void BM_BreakNotice(benchmark::State& state) {
    TTF_Font* font = eng::FontCache::getInstance().getFont(kFont, 60);
    if (!font) {
        state.SkipWithError("font missing");
        return;
    }
    const std::string text = chineseText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::TextLayout::breakLines(font, text, 700, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BreakNotice)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
