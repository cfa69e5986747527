// The generated background music played in a loop by the real mixer (SDL's disk driver writes
// what a speaker would get): the second pass starts exactly one loop after the first, with no
// silence, no step and no dip in level where the end flows into the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "AssetFiles.h"
#include "engine/audio/AudioEngine.h"

namespace {

namespace fs = std::filesystem;
using assetgen_test::assetsDir;
using assetgen_test::readAll;

constexpr long kLoopFrames = 32L * 44100;  // 16 bars at 120 beats a minute

// Left plus right of frame i of interleaved 16-bit stereo.
double mono(const std::vector<int16_t>& s, long i) {
    return (s[2 * i] + s[2 * i + 1]) / 2.0;
}

double rms(const std::vector<int16_t>& s, long from, long count) {
    double sum = 0;
    for (long i = from; i < from + count; ++i) sum += mono(s, i) * mono(s, i);
    return std::sqrt(sum / count);
}

class MusicLoop : public ::testing::Test {
protected:
    void SetUp() override {
        out = (fs::temp_directory_path() / ("music-loop-" + std::to_string(::getpid()) + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the mixer can go
        eng::AudioEngine::getInstance().end();
        eng::AudioEngine::getInstance().setDiskDriverAllowed(true);
    }
    void TearDown() override {
        auto& audio = eng::AudioEngine::getInstance();
        audio.end();
        audio.setDiskDriverAllowed(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::remove(out.c_str());
    }
    // Plays the file looping until the device has written `frames` frames (or 60 s went by).
    std::vector<int16_t> record(const std::string& file, long frames) {
        auto& audio = eng::AudioEngine::getInstance();
        EXPECT_TRUE(audio.hasDevice());
        audio.setBackgroundMusicVolume(1.0f);
        audio.playBackgroundMusic(file, true);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < limit &&
               static_cast<long>(fs::file_size(out, ec)) < frames * 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio.end();
        const std::string bytes = readAll(out);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::copy(bytes.data(), bytes.data() + samples.size() * 2, reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    std::string out;
};

TEST_F(MusicLoop, TheSecondPassFollowsTheFirstWithoutAGap) {
    const std::string file = assetsDir() + "/music/game.mp3";
    if (!fs::exists(file)) GTEST_SKIP() << "needs the generated music";
    const std::vector<int16_t> s = record(file, kLoopFrames + 8 * 44100);
    const long frames = static_cast<long>(s.size() / 2);
    long start = 0;  // the device writes silence until the music begins
    while (start < frames && s[2 * start] == 0 && s[2 * start + 1] == 0) ++start;
    ASSERT_GT(frames, start + kLoopFrames + 2 * 44100) << "the mixer wrote too little";

    // Where a piece of the first pass comes again: one loop later, to the sample.
    const long probe = start + 22050, width = 4096, reach = 4096;
    long bestShift = 0;
    double bestDiff = 1e300;
    for (long shift = kLoopFrames - reach; shift <= kLoopFrames + reach; ++shift) {
        double diff = 0;
        for (long i = probe; i < probe + width && diff < bestDiff; ++i) diff += std::fabs(mono(s, i) - mono(s, i + shift));
        if (diff < bestDiff) {
            bestDiff = diff;
            bestShift = shift;
        }
    }
    const long seam = start + kLoopFrames;
    double maxStep = 0, seamStep = std::fabs(mono(s, seam) - mono(s, seam - 1));
    for (long i = seam - 4410; i < seam + 4410; ++i)
        if (i != seam) maxStep = std::max(maxStep, std::fabs(mono(s, i) - mono(s, i - 1)));
    const double seamLevel = rms(s, seam - 110, 220), around = rms(s, seam - 2205, 4410);
    std::printf("music loop: repeats after %ld frames (loop %ld, gap %ld), mean difference %.3f LSB; "
                "step at the seam %.0f LSB (largest within 0.1 s: %.0f); 5 ms level at the seam %.1f dB "
                "against the 0.1 s around it\n",
                bestShift, kLoopFrames, bestShift - kLoopFrames, bestDiff / width, seamStep, maxStep,
                20 * std::log10(seamLevel / around));
    EXPECT_EQ(bestShift, kLoopFrames) << "a gap of " << bestShift - kLoopFrames << " frames";
    EXPECT_LT(bestDiff / width, 2.0) << "the second pass does not repeat the first";
    EXPECT_LE(seamStep, maxStep) << "a click where the loop restarts";
    EXPECT_GT(seamLevel, 0.5 * around) << "the level dips where the loop restarts";
}

}  // namespace
