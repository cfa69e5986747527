#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

using eng::AudioEngine;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // as on CI: no sound card
        previous = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
        AudioEngine::getInstance().end();
    }
    void TearDown() override {
        AudioEngine::getInstance().end();
        eng::setLogSink(previous);
    }
    eng::LogSink previous;
    std::vector<std::string> lines;
};

TEST_F(AudioEngineTest, WithoutADeviceEveryCallIsSafeAndLogsOnce) {
    auto& audio = AudioEngine::getInstance();
    audio.preloadBackgroundMusic("music/game.mp3");
    audio.preloadEffect("music/button.wav");
    EXPECT_GE(audio.playEffect("music/button.wav"), 0);
    EXPECT_GE(audio.playEffect("music/missing.wav", true), 0);
    audio.stopEffect(0);
    audio.stopAllEffects();
    audio.unloadEffect("music/button.wav");
    audio.playBackgroundMusic("music/game.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    auto& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing to pause
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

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

}  // namespace
