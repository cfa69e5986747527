/*
 * Calls the application's launch, background and foreground hooks directly and checks their effect
 * on the director, the music and the event listeners. These are process-wide singletons, so the
 * fixture starts music before each test, and afterwards stops it and sets the animation running
 * again. Preferences written by the tests go to a temporary directory, and the earlier writable
 * path is restored at the end.
 */
#include <gtest/gtest.h>

#include "../engine/TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/app/AppShell.h"
#include "game/profile/UserInfo.h"

namespace {

// The life-cycle hooks as the engine calls them, without running the main loop.
class AppShellLifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(dir_.path());  // the preferences go here
        // Music has to be playing before the hooks run, or there would be nothing to pause and
        // resume.
        eng::AudioEngine::getInstance().playBackgroundMusic("music/bg.mp3");
    }
    void TearDown() override {
        eng::AudioEngine::getInstance().stopBackgroundMusic();
        // A test that ends in the background state would otherwise leave the director stopped for
        // the next one.
        eng::Director::getInstance()->startAnimation();
        eng::FileUtils::getInstance().setWritablePath(saved_);
    }
    eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }

    TempDir dir_;
    std::string saved_;
    AppShell app_;
};

}  // namespace

TEST_F(AppShellLifeCycle, LaunchSetsTheFrameAndRunsAFirstScene) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    eng::Director* director = eng::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getWinSize(), eng::Size(1920, 1080));
    EXPECT_NE(director->getRunningScene(), nullptr);
}

TEST_F(AppShellLifeCycle, BackgroundStopsAnimationAndMusicForegroundResumesBoth) {
    // Coming back to the foreground resumes music only when this preference is on, so it is set
    // explicitly.
    UserInfo::setPlayBgMusic(true);
    std::vector<std::string> events;
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    auto* onBackground =
        dispatcher->addCustomEventListener(AppShell::kEventEnterBackground, [&](eng::EventCustom*) {
            // Others' background rules run with the animation already stopped, the music still on.
            events.push_back(eng::Director::getInstance()->isAnimating() ? "animating" : "stopped");
            events.push_back(audio().isBackgroundMusicPaused() ? "paused" : "playing");
        });
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    // The exact list also proves that the listener ran once, between the two steps of going to the
    // background.
    EXPECT_EQ(events, (std::vector<std::string>{"stopped", "playing"}));

    app_.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The listener refers to the local events list, so it must be gone before the test returns.
    dispatcher->removeEventListener(onBackground);
}

TEST_F(AppShellLifeCycle, MusicSwitchedOffStaysPausedAfterForeground) {
    app_.applicationDidEnterBackground();
    // Changed while in the background, so the foreground hook has to read the preference at the
    // time it runs.
    UserInfo::setPlayBgMusic(false);
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    // Switched on again here because teardown restores the path but not this preference.
    UserInfo::setPlayBgMusic(true);
}
