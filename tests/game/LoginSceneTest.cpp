// Login as a visitor: the version check first, the instruction dialog, the new visitor row, and
// the same row again on a later login.

#include <regex>

#include "engine/net/HttpClient.h"
#include "game/common/Global.h"
#include "game/online/NetworkUtil.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LoginScene.h"
#include "game/support/ScreenFixture.h"

namespace {

class LoginSceneTest : public ScreenFixture {
protected:
    void TearDown() override {
        eng::HttpClient::destroyInstance();
        ScreenFixture::TearDown();
    }
    // Frames until the requests in flight have come back.
    void settle() {
        for (int i = 0; i < 3000 && eng::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(1);
    }
};

TEST_F(LoginSceneTest, FirstVisitorLoginMakesTheRowThenLoadsIt) {
    // Nothing answers at this address: the failed version check enables the menu.
    NetworkUtil::getInstance()->setServiceUrl("http://127.0.0.1:1");
    UserInfo* user = UserInfo::getInstance();
    user->firstLogin = true;
    eng::RefPtr<LoginScene> scene = LoginScene::create();
    // Off while the check is out: looked at before the first frame, which may already hand over
    // the refusal.
    EXPECT_FALSE(scene->isLoginMenuEnabled());
    LoginScene* login = show(scene);
    settle();
    ASSERT_TRUE(login->isLoginMenuEnabled());

    tap(eng::Vec2(650, 241));  // visitor
    ASSERT_NE(login->getChildByTag(9), nullptr);
    frames(30);
    tap(eng::Vec2(650, 241));   // behind the dialog: nothing
    tap(eng::Vec2(1115, 360));  // confirm
    frames(30);
    ASSERT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    EXPECT_FALSE(user->firstLogin);
    EXPECT_EQ(user->loginType, UserInfo::LoginKind::VISITOR);
    EXPECT_EQ(user->uid.size(), 31u);
    EXPECT_TRUE(std::regex_match(
        user->name,
        std::regex(std::regex_replace(Global::readXml(10), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                   "[0-9]{8}")))
        << user->name;
    EXPECT_TRUE(user->isPlayerOwn(1) && user->isPlayerOwn(7));

    // Back on the login screen later in the run: the same row, no second one.
    const std::string uid = user->uid;
    user->visitorDataRead = false;
    login = show(LoginScene::create());
    EXPECT_TRUE(login->isLoginMenuEnabled());  // no version check after the first login
    login->visitorLogin();
    EXPECT_EQ(user->uid, uid);
    MySqlite::getInstance()->openSqlite();
    EXPECT_FALSE(MySqlite::getInstance()->isVisitorFirstLanding());
    MySqlite::getInstance()->closeSqlite();
}

TEST_F(LoginSceneTest, ANoticeBoxCoversTheLoginButtonsUntilItIsClosed) {
    LoginScene* login = show(LoginScene::create());
    login->showNotice(1, "gift");
    settle();  // a version check may be in flight; the menu waits for its answer
    frames(30);
    ASSERT_TRUE(login->isLoginMenuEnabled());
    tap(eng::Vec2(650, 241));  // the visitor button, under the box
    EXPECT_EQ(login->getChildByTag(9), nullptr);
    tap(eng::Vec2(960, 230));  // the box's button
    frames(30);
    tap(eng::Vec2(650, 241));
    EXPECT_NE(login->getChildByTag(9), nullptr);
}

TEST_F(LoginSceneTest, VisitorNamesAreEightDigits) {
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(std::regex_match(LoginScene::createVisitorName(), std::regex("[0-9]{8}")));
}

}  // namespace
