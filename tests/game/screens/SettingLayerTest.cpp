// The settings dialog over the main menu: the two switches, kept across a restart and applied at
// once, the locked menu under it, and leaving the account.

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/EventDispatcher.h"
#include "game/screens/LoginScene.h"
#include "game/screens/SettingLayer.h"
#include "game/support/MenuScreenFixture.h"

namespace {

class SettingLayerTest : public MenuScreenFixture {
protected:
    SettingLayer* openSettings() { return open<SettingLayer>(6, 14); }
    static eng::Node* box(SettingLayer* layer, int index) { return layer->getFrames().at(index).box; }
    static bool ticked(SettingLayer* layer, int index) {
        return box(layer, index)->getChildByTag(SettingLayer::kTickTag) != nullptr;
    }
    // As if the game were started again: the preferences are read back from their file.
    void restart() {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        const std::string other = (writable / "elsewhere").string() + "/";
        std::filesystem::create_directories(other);
        files.setWritablePath(other);
        UserInfo::isPlayBgMusic();  // the store of the other place
        files.setWritablePath(writable.string());
    }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
};

TEST_F(SettingLayerTest, SwitchesApplyAtOnceAndSurviveARestart) {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());  // the menu started it
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(ticked(settings, 0));
    EXPECT_TRUE(ticked(settings, 1));
    EXPECT_TRUE(menusEnabled(false));

    tapNode(box(settings, 0));
    EXPECT_FALSE(ticked(settings, 0));
    EXPECT_FALSE(UserInfo::isPlayBgMusic());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    tapNode(box(settings, 1));
    EXPECT_FALSE(UserInfo::isPlayEffectMusic());

    restart();
    EXPECT_FALSE(UserInfo::isPlayBgMusic());
    EXPECT_FALSE(UserInfo::isPlayEffectMusic());
    menu = show(StartScene::create());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // a new menu stays silent
    settings = openSettings();
    EXPECT_FALSE(ticked(settings, 0));
    EXPECT_FALSE(ticked(settings, 1));

    tapNode(box(settings, 0));
    EXPECT_TRUE(UserInfo::isPlayBgMusic());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicLooping());
    tapNode(box(settings, 1));
    EXPECT_TRUE(UserInfo::isPlayEffectMusic());
}

TEST_F(SettingLayerTest, EffectsOffClicksOnceMoreAndThenSilencesTheButtons) {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    auto clicks = [&audio] { return audio.getEffectPlayCount("music/button.wav"); };
    SettingLayer* settings = openSettings();
    int before = clicks();
    tapNode(box(settings, 1));  // off: judged before the change, so it still clicks
    EXPECT_EQ(clicks(), before + 1);
    before = clicks();
    tapNode(box(settings, 0));  // the music switch, silently
    tapNode(box(settings, 0));
    settings->commentCallback(nullptr);
    EXPECT_EQ(clicks(), before);
    tapNode(box(settings, 1));  // on again: no click for that either
    EXPECT_EQ(clicks(), before);
    tapNode(box(settings, 0));
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(SettingLayerTest, ATouchMustEndOnTheBoxItBeganOnAndOneFingerAtATime) {
    SettingLayer* settings = openSettings();
    const eng::Vec2 music = pointOf(box(settings, 0));
    const eng::Vec2 effects = pointOf(box(settings, 1));
    input()->handleTouchBegan(1, music);
    input()->handleTouchEnded(1, effects);
    EXPECT_TRUE(UserInfo::isPlayBgMusic());
    EXPECT_TRUE(UserInfo::isPlayEffectMusic());

    input()->handleTouchBegan(1, music);
    input()->handleTouchBegan(2, effects);  // refused while the first is followed
    input()->handleTouchEnded(2, effects);
    EXPECT_TRUE(UserInfo::isPlayEffectMusic());
    input()->handleTouchEnded(1, music);
    EXPECT_FALSE(UserInfo::isPlayBgMusic());
}

TEST_F(SettingLayerTest, ClosingGivesTheMenuBackItsButtons) {
    SettingLayer* settings = openSettings();
    settings->moveOut();
    settings->moveOut();  // a second close while shrinking changes nothing
    frames(20);
    EXPECT_EQ(menu->getChildByTag(14), nullptr);
    EXPECT_TRUE(menusEnabled(true));
}

TEST_F(SettingLayerTest, LeavingTheAccountReachesTheLoginScreenWithTheProfileCleared) {
    UserInfo* user = UserInfo::getInstance();
    const std::string uid = user->uid;
    user->onLine = 1;
    user->shareTarget = 1;
    user->chosenSkin = 3;
    SettingLayer* settings = openSettings();
    settings->exitLoginCallBack(nullptr);
    frames(2);
    EXPECT_NE(dynamic_cast<LoginScene*>(running()), nullptr);
    EXPECT_TRUE(user->uid.empty());
    EXPECT_EQ(user->shareTarget, UserInfo::kNoShareTarget);
    EXPECT_EQ(user->chosenSkin, 0);
    ASSERT_FALSE(uploads.empty());  // the account went out offline first, under its uid
    EXPECT_EQ(uploads.back().uid, uid);
    EXPECT_EQ(uploads.back().onLine, 0);

    // The visitor comes back to the same row.
    MySqlite::getInstance()->openSqlite();
    user->readVisitorUserData();
    MySqlite::getInstance()->closeSqlite();
    EXPECT_EQ(user->uid, uid);
}

}  // namespace
