// The boot and loading screens: their dot rows, their delays, and the back key during boot.

#include "engine/scene/EventDispatcher.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LoginScene.h"
#include "game/screens/LogoScene.h"
#include "game/screens/StartScene.h"
#include "game/support/ScreenFixture.h"

namespace {

class LoadingSceneTest : public ScreenFixture {
protected:
    // A null running scene also gives false here, because dynamic_cast passes null through.
    template <class T>
    bool runningIs() {
        return dynamic_cast<T*>(running()) != nullptr;
    }
};

TEST_F(LoadingSceneTest, DotsGrowThenTheMenuAfterThreeSeconds) {
    loginVisitor();
    // Cleared first, so the true value checked below must come from making or showing the loading
    // screen.
    UserInfo::getInstance()->headZipRequested = false;
    LoadingScene* loading = show(LoadingScene::create(LoadingScene::LOAD_TYPE::START));
    EXPECT_TRUE(UserInfo::getInstance()->headZipRequested);
    // Frames of 1/60 s: the first update comes at 0.3 s, the fifth (no dots) at 1.5 s.
    frames(19);
    // 19 frames are about 0.317 s, just past the first update.
    EXPECT_EQ(loading->getDotCount(), 1u);
    frames(75);
    // 94 frames so far, about 1.57 s: the fifth update has taken the row back to empty.
    EXPECT_EQ(loading->getDotCount(), 0u);
    frames(80);
    // 174 frames are 2.9 s, just short of the change; the ten that follow reach about 3.07 s.
    EXPECT_TRUE(runningIs<LoadingScene>());
    frames(10);
    EXPECT_TRUE(runningIs<StartScene>());
}

TEST_F(LoadingSceneTest, BootEndsOnTheBackKey) {
    show(LogoScene::create());
    frames(3);
    eng::Director::getInstance()->getEventDispatcher()->handleKeyPressed(eng::KeyCode::KEY_BACK);
    eng::Director::getInstance()->getEventDispatcher()->handleKeyReleased(eng::KeyCode::KEY_BACK);
    EXPECT_TRUE(eng::Director::getInstance()->isEnding());
}

TEST_F(LoadingSceneTest, BootOpensTheLoginScreenOnceTheSheetIsLoaded) {
    // With the file gone, its presence after show() proves that the boot screen put it there.
    std::filesystem::remove(writable / MySqlite::kDatabaseName);
    UserInfo::getInstance()->firstLogin = false;
    show(LogoScene::create());
    EXPECT_TRUE(std::filesystem::exists(writable / MySqlite::kDatabaseName));
    // The sleep gives work outside the frame loop real time to finish, and the limit of 600 turns
    // a hang into a failed check.
    for (int i = 0; i < 600 && !runningIs<LoginScene>(); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(runningIs<LoginScene>());
}

TEST_F(LoadingSceneTest, ASecondLaunchKeepsTheAccountRows) {
    loginVisitor();
    const std::string uid = UserInfo::getInstance()->uid;
    // Booting again over an existing database must not copy a fresh one over it, or the uid would
    // be lost.
    show(LogoScene::create());
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    EXPECT_FALSE(db->isVisitorFirstLanding());
    EXPECT_EQ(db->getUid(MySqlite::kVisitorRowId), uid);
    db->closeSqlite();
}

}  // namespace
