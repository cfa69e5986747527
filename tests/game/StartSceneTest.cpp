// The main menu: the two play modes and the lock that the screens opened over it use.

#include "game/screens/LoadingScene.h"
#include "game/screens/StartScene.h"
#include "game/support/ScreenFixture.h"
#include "game/world/GameScene.h"

namespace {

// Runs the main menu inside a live scene and checks which scene follows each input. Each test logs
// in a visitor first, shows a fresh menu, then acts on it by tap or direct callback and inspects
// the running scene.
class StartSceneTest : public ScreenFixture {};

TEST_F(StartSceneTest, EndlessGoesThroughTheLoadingScreenAndPkStraightIn) {
    loginVisitor();
    UserInfo* user = UserInfo::getInstance();
    StartScene* menu = show(StartScene::create());
    EXPECT_EQ(user->playMode, UserInfo::PlayMode::NONE);
    tap(eng::Vec2(780, 352));  // endless
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadType(), LoadingScene::LOAD_TYPE::GAME);
    EXPECT_EQ(user->playMode, UserInfo::PlayMode::ENDLESS);
    // Stops just short of the 2 s switch: 115 frames at 60 a second are about 1.9 s, and the next
    // ten cross the 120 mark.
    frames(115);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    frames(10);
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);  // 2 s after the loading screen

    menu = show(StartScene::create());
    // Calls the handler directly, so no button position matters here.
    menu->menuCallback(nullptr, 2);
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
    EXPECT_EQ(user->playMode, UserInfo::PlayMode::PK);
}

TEST_F(StartSceneTest, ALockedMenuIgnoresTaps) {
    loginVisitor();
    StartScene* menu = show(StartScene::create());
    menu->setMenuEnable(false);
    tap(eng::Vec2(780, 352));
    EXPECT_EQ(running(), menu);
    menu->setMenuEnable(true);
    tap(eng::Vec2(780, 352));
    EXPECT_NE(running(), menu);
}

}  // namespace
