/*
 * Checks the audio engine's bookkeeping and playback without any audible output. The base fixture
 * selects SDL's dummy driver and ends the shared AudioEngine around each test, so these tests see
 * what the engine reports when it has no device: play counts, music state and volumes. A derived
 * fixture switches to SDL's disk driver, and its tests play generated WAV files on the mixer. Both
 * collect the engine's log lines through a replaced log sink. The engine is one instance for the
 * whole process, so what a fixture changes has to be undone in its TearDown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

using eng::AudioEngine;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before end(), so that whatever opens audio next finds this driver in the
        // environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // as on CI: no sound card
        previous = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
        AudioEngine::getInstance().end();
    }
    void TearDown() override {
        // Ended while the sink still points at this fixture. The sink captured `this`, so it must
        // be swapped back before the fixture is destroyed.
        AudioEngine::getInstance().end();
        eng::setLogSink(previous);
    }
    eng::LogSink previous;
    // Filled by the sink, one entry for each logged line, so tests can count the messages.
    std::vector<std::string> lines;
};

TEST_F(AudioEngineTest, WithoutADeviceEveryCallIsSafeAndLogsOnce) {
    auto& audio = AudioEngine::getInstance();
    audio.preloadBackgroundMusic("music/game.mp3");
    audio.preloadEffect("music/button.wav");
    // Without a device even a missing file gives an id of 0 or more. On the mixer the same mistake
    // returns -1.
    EXPECT_GE(audio.playEffect("music/button.wav"), 0);
    EXPECT_GE(audio.playEffect("music/missing.wav", true), 0);
    audio.stopEffect(0);
    audio.stopAllEffects();
    audio.unloadEffect("music/button.wav");
    audio.playBackgroundMusic("music/game.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.hasDevice());
    // All the calls above together leave a single line, so a machine without sound does not flood
    // the log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
}

TEST_F(AudioEngineTest, CountsEveryEffectItIsAskedToPlayHeardOrNot) {
    auto& audio = AudioEngine::getInstance();
    // The instance outlives each test, so the count is compared with its value at the start rather
    // than with zero.
    const int before = audio.getEffectPlayCount("music/counted.wav");
    audio.playEffect("music/counted.wav");
    audio.playEffect("music/counted.wav", true);
    audio.playEffect("music/other.wav");
    EXPECT_EQ(audio.getEffectPlayCount("music/counted.wav"), before + 2);
    EXPECT_EQ(audio.getEffectPlayCount("music/never.wav"), 0);
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    auto& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing to pause
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    // Playing, looping and paused are followed as state even though the dummy driver gives the
    // engine no device.
    audio.playBackgroundMusic("music/game.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicLooping());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // a stopped track does not come back on resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/game.mp3", false);
    EXPECT_FALSE(audio.isBackgroundMusicLooping());
}

TEST_F(AudioEngineTest, VolumesAreKeptAndClamped) {
    auto& audio = AudioEngine::getInstance();
    struct Case {
        float set, expected;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-0.3f, 0.0f}, {4.0f, 1.0f}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.expected) << c.set;
    }
}

// A mono 16-bit WAV of `samples` samples of a quiet tone.
std::string writeWav(const TempDir& dir, const std::string& name, int samples) {
    // Writes the low byte first, as WAV requires on any host: 22050 is 0x5622, so le(22050, 4)
    // gives the bytes 22 56 00 00.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const int rate = 22050;
    std::string data;
    // A ramp from 0 to 4900 that repeats every 50 samples, which is 441 times a second at this
    // rate.
    for (int i = 0; i < samples; ++i) data += le(static_cast<uint16_t>((i % 50) * 100), 2);
    // The RIFF size counts everything after its own field: 36 header bytes plus the data. 500
    // samples make 1000 data bytes, a RIFF size of 1036 and a file of 1044 bytes. The format
    // fields say PCM, one channel, two bytes a sample.
    std::string wav = "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                      le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data.size(), 4) +
                      data;
    return dir.write(name, wav);
}

// The real mixer, with SDL's disk driver writing the samples nowhere.
class AudioEngineMixerTest : public AudioEngineTest {
protected:
    void SetUp() override {
        // Runs first because it selects the dummy driver, which the lines below replace.
        AudioEngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        AudioEngine::getInstance().setDiskDriverAllowed(true);
    }
    void TearDown() override {
        // Ends the engine while the disk driver is still allowed. The flag and the variable belong
        // to the process, so they are put back for later tests.
        AudioEngineTest::TearDown();
        AudioEngine::getInstance().setDiskDriverAllowed(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A member, so it is destroyed after TearDown has ended the engine that plays from its files.
    TempDir dir;
};

TEST_F(AudioEngineMixerTest, EffectsAndLoopingMusicPlayOnTheMixer) {
    auto& audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio.hasDevice());
    std::string click = writeWav(dir, "click.wav", 2000);
    audio.preloadEffect(click);
    EXPECT_GE(audio.playEffect(click), 0);
    EXPECT_TRUE(lines.empty());
    // With a device the file is really looked for: a missing one gives -1 and one log line naming
    // it.
    EXPECT_EQ(audio.playEffect(dir.file("missing.wav")), -1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing.wav"), std::string::npos);

    // 20000 samples last about 0.9 s; looping keeps the track from running out between the checks.
    std::string song = writeWav(dir, "song.wav", 20000);
    audio.playBackgroundMusic(song, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineMixerTest, ASinglePlayEndsByItself) {
    auto& audio = AudioEngine::getInstance();
    audio.playBackgroundMusic(writeWav(dir, "short.wav", 500), false);
    // The track lasts about 23 ms. The loop polls until the engine reports the end, and the limit
    // turns a track that never ends into a failure instead of a hang.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
