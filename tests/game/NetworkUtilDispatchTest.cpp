// The reply dispatch of the service client through the real HTTP client and a local server that
// answers what each test tells it: the "-1" rows, the connection-failure tips, late replies and
// the version flag.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformCallHost.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/app/AppShell.h"
#include "game/common/GameSettings.h"
#include "game/common/Global.h"
#include "game/hud/UiLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LoginScene.h"
#include "game/screens/NoticeLayer.h"
#include "game/screens/StartScene.h"
#include "game/screens/TipLayer.h"
#include "game/support/LoopbackServer.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/wire/SampleAccount.h"

namespace {

constexpr int kTipTag = 1000;

// The method a form body names: "method=checkNet&..." gives "checkNet".
std::string methodOf(const std::string& body) {
    const size_t start = body.find("method=");
    if (start == std::string::npos) return "";
    const size_t end = body.find('&', start);
    return body.substr(start + 7, end == std::string::npos ? std::string::npos : end - start - 7);
}

// A loopback port that nothing listens on: requests to it fail to connect.
int closedPort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

class NetworkUtilDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        writable = std::filesystem::temp_directory_path() / ("dispatch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable);
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setWritablePath(writable.string());
        if (const char* assets = std::getenv("SNAKE_ASSETS")) files.addSearchPath(assets);
        GameSettings::setJson("{\"desKey\":\"12345678\",\"serviceHost\":\"127.0.0.1\"}");
        MySqlite::getInstance()->copyData(MySqlite::kDatabaseName);
        UserInfo::getInstance()->firstLogin = false;
        server.setResponder([this](const RecordedRequest& request) {
            std::lock_guard<std::mutex> lock(repliesMutex);
            auto reply = replies.find(methodOf(request.body));
            return CannedReply{200, reply == replies.end() ? "-1" : reply->second, {}};
        });
        NetworkUtil::getInstance()->setServiceUrl(server.url());
        eng::PlatformCallHost::getInstance().clear();
    }
    void TearDown() override {
        eng::HttpClient::destroyInstance();
        eng::PlatformCallHost::getInstance().clear();
        std::filesystem::remove_all(writable);
    }

    void answer(const std::string& method, const std::string& reply) {
        std::lock_guard<std::mutex> lock(repliesMutex);
        replies[method] = reply;
    }
    void useUnreachableService() {
        NetworkUtil::getInstance()->setServiceUrl("http://127.0.0.1:" + std::to_string(closedPort()));
    }

    template <class T>
    T* show(eng::RefPtr<T> scene) {
        eng::Director::getInstance()->runWithScene(scene);
        frames(2);
        return scene.get();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Runs frames until every request sent (and those its replies sent) has come back.
    void settle() {
        for (int frame = 0; frame < 3000 && eng::HttpClient::getInstance()->getPendingCount() > 0; ++frame) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(2);
    }
    std::vector<std::string> methodsSeen() const {
        std::vector<std::string> methods;
        for (const auto& request : server.requests()) methods.push_back(methodOf(request.body));
        return methods;
    }
    static std::vector<eng::Node*> tips(eng::Node* scene) {
        std::vector<eng::Node*> found;
        for (const auto& child : scene->getChildren()) {
            if (child->getTag() == kTipTag) found.push_back(child.get());
        }
        return found;
    }
    // The kind of the one tip dialog up; NONE when there is none or more than one.
    static TipKind tipType(eng::Node* scene) {
        auto list = tips(scene);
        auto* tip = list.size() == 1 ? dynamic_cast<TipLayer*>(list[0]) : nullptr;
        return tip ? tip->getType() : TipKind::NONE;
    }

    std::filesystem::path writable;
    LoopbackServer server;
    std::mutex repliesMutex;
    std::map<std::string, std::string> replies;
};

TEST_F(NetworkUtilDispatchTest, CheckNetPassesOnlyForExactlyA) {
    struct Case {
        const char* reply;
        bool passes;
    };
    const Case cases[] = {{"A", true}, {"A\n", false}, {"a", false}, {"", false}, {"-1", false}};
    for (const Case& c : cases) {
        int wxLogins = 0;
        auto& host = eng::PlatformCallHost::getInstance();
        host.registerHandler(
            "com/tarven/snake/AppActivity", "getInstatnce", "()Ljava/lang/Object;",
            [](const eng::PlatformCallHost::Args&) { return eng::PlatformCallHost::Value(); });
        host.registerHandler("com/tarven/snake/AppActivity", "wxLogin", "()V",
                             [&wxLogins](const eng::PlatformCallHost::Args&) {
                                 ++wxLogins;
                                 return eng::PlatformCallHost::Value();
                             });
        LoginScene* login = show(LoginScene::create());
        answer("checkNet", c.reply);
        login->weixinCallback(nullptr);  // waiting tip, then the check
        EXPECT_EQ(tipType(login), TipKind::WAITING) << c.reply;
        settle();
        if (c.passes) {
            // The waiting tip is gone and the platform's WeChat sign-in started.
            EXPECT_TRUE(tips(login).empty()) << c.reply;
            EXPECT_EQ(wxLogins, 1);
            EXPECT_FALSE(login->isLoginMenuEnabled());
        } else {
            EXPECT_EQ(tipType(login), TipKind::CONNECTION_FAILED) << c.reply;
            EXPECT_EQ(wxLogins, 0) << c.reply;
        }
    }
}

TEST_F(NetworkUtilDispatchTest, MinusOneRows) {
    // An empty activity list on the login scene enables its menu.
    LoginScene* login = show(LoginScene::create());
    login->setLoginMenuEnabled(false);
    NetworkUtil::getInstance()->activityInfo();
    settle();
    EXPECT_TRUE(login->isLoginMenuEnabled());

    // A list that is no list does the same.
    login->setLoginMenuEnabled(false);
    answer("activityInfo", "{\"id\":1}");
    NetworkUtil::getInstance()->activityInfo();
    settle();
    EXPECT_TRUE(login->isLoginMenuEnabled());
    answer("activityInfo", "-1");

    // No prize history: the activity list is asked for straight away.
    NetworkUtil::getInstance()->getPrizeHistory("u1");
    settle();
    EXPECT_EQ(methodsSeen().back(), "activityInfo");

    // No room: the connection-failure tip over the paused scene.
    eng::Scene* other = show(eng::Scene::create());
    NetworkUtil::getInstance()->battle("u1");
    settle();
    EXPECT_EQ(tipType(other), TipKind::CONNECTION_FAILED);
    EXPECT_EQ(UserInfo::getInstance()->roomId, "");

    // A room id is kept.
    answer("battle", "room-3");
    NetworkUtil::getInstance()->battle("u1");
    settle();
    EXPECT_EQ(UserInfo::getInstance()->roomId, "room-3");
}

TEST_F(NetworkUtilDispatchTest, OneFailureTipAwayFromLoginAndAReplacedOneOnIt) {
    useUnreachableService();
    eng::Scene* other = show(eng::Scene::create());
    NetworkUtil::getInstance()->checkNet();
    settle();
    ASSERT_EQ(tips(other).size(), 1u);
    eng::Node* first = tips(other)[0];
    NetworkUtil::getInstance()->checkNet();
    settle();
    ASSERT_EQ(tips(other).size(), 1u);
    EXPECT_EQ(tips(other)[0], first);
    // Its button leaves for a new login scene.
    dynamic_cast<TipLayer*>(first)->sureCallback(nullptr);
    frames(2);
    LoginScene* login = dynamic_cast<LoginScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(login, nullptr);

    NetworkUtil::getInstance()->checkNet();
    settle();
    ASSERT_EQ(tips(login).size(), 1u);
    eng::RefPtr<eng::Node> older(tips(login)[0]);
    NetworkUtil::getInstance()->checkNet();
    settle();
    ASSERT_EQ(tips(login).size(), 1u);
    EXPECT_NE(tips(login)[0], older.get());
}

TEST_F(NetworkUtilDispatchTest, AnUnansweredWeChatLoginCanBeRetried) {
    // No platform half signs in: the tip says so (not a network failure), and its button
    // enables the menu again.
    LoginScene* login = show(LoginScene::create());
    Global::getTip(TipKind::WAITING);  // the connectivity check's waiting tip gives way to it
    login->weixinLogin();
    frames(2);
    EXPECT_FALSE(login->isLoginMenuEnabled());
    ASSERT_EQ(tipType(login), TipKind::SIGN_IN_UNAVAILABLE);
    dynamic_cast<TipLayer*>(tips(login)[0])->sureCallback(nullptr);
    EXPECT_TRUE(login->isLoginMenuEnabled());

    // The service never answers the account request.
    useUnreachableService();
    login->setLoginMenuEnabled(false);
    NetworkUtil::getInstance()->getUserById("wx1");
    settle();
    ASSERT_EQ(tipType(login), TipKind::CONNECTION_FAILED);
    dynamic_cast<TipLayer*>(tips(login)[0])->sureCallback(nullptr);
    EXPECT_TRUE(login->isLoginMenuEnabled());
}

TEST_F(NetworkUtilDispatchTest, ACancelledWeChatSignInFreesTheMenuOnComingBack) {
    // A platform half that takes the sign-in and never answers (the player cancelled it).
    auto& host = eng::PlatformCallHost::getInstance();
    auto nothing = [](const eng::PlatformCallHost::Args&) { return eng::PlatformCallHost::Value(); };
    host.registerHandler("com/tarven/snake/AppActivity", "getInstatnce", "()Ljava/lang/Object;", nothing);
    host.registerHandler("com/tarven/snake/AppActivity", "wxLogin", "()V", nothing);
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (bool answered : {false, true}) {
        LoginScene* login = show(LoginScene::create());
        login->weixinLogin();
        EXPECT_TRUE(login->isSignInPending());
        events->dispatchCustomEvent(AppShell::kEventEnterForeground);
        frames(60);
        if (answered) NetworkUtil::getInstance()->wxCallBack("wx1", "Nick", server.url() + "/h.png");
        frames(200);
        // Once the platform answered, the login goes on with the menu still locked.
        EXPECT_EQ(login->isLoginMenuEnabled(), !answered) << answered;
        settle();
    }
}

TEST_F(NetworkUtilDispatchTest, EmptyRoomReplyLiftsTheMatchmakingOverlayOnce) {
    MySqlite::getInstance()->openSqlite();
    UserInfo::getInstance()->readVisitorUserData("v");
    MySqlite::getInstance()->closeSqlite();
    UserInfo::getInstance()->playMode = UserInfo::PlayMode::PK;
    eng::Scene* battle = show(GameScene::create());
    auto* world = dynamic_cast<GameLayer*>(battle->getChildByTag(1));
    ASSERT_NE(world, nullptr);
    world->pkLoading = true;
    if (!battle->getChildByTag(4)) battle->addChild(eng::Node::create(), 4, 4);
    for (int round = 0; round < 2; ++round) {
        NetworkUtil::getInstance()->sendInfo("{}");
        settle();
        EXPECT_FALSE(world->pkLoading);
        EXPECT_EQ(battle->getChildByTag(4), nullptr);
    }
}

TEST_F(NetworkUtilDispatchTest, LateBoardRepliesAreDropped) {
    show(eng::Scene::create());
    answer("userTopPos", "7");
    answer("userTop", R"([{"uid":"a","name":"A","len":90}])");
    NetworkUtil::getInstance()->userTopPos("len", "u1");
    NetworkUtil::getInstance()->userTop("len", "0");
    settle();
    EXPECT_EQ(UserInfo::getInstance()->myLenRank, UserInfo::kInitialLenRank);
    EXPECT_TRUE(UserInfo::getInstance()->lenTop.empty());
}

TEST_F(NetworkUtilDispatchTest, VersionReplySetsTheFlagAndAsksForActivities) {
    struct Case {
        const char* reply;
        bool newer;
    };
    for (const Case& c : {Case{"v1.2", true}, Case{"v1.1", false}, Case{"v1.1 ", true}}) {
        LoginScene* login = show(LoginScene::create());
        login->setNewVersion(!c.newer);
        answer("getVersion", c.reply);
        const size_t before = server.requestCount();
        NetworkUtil::getInstance()->getVersion();
        settle();
        EXPECT_EQ(login->isNewVersion(), c.newer) << c.reply;
        ASSERT_EQ(server.requestCount(), before + 2);
        EXPECT_EQ(methodsSeen().back(), "activityInfo");
    }
    // Also when the login scene has gone.
    show(eng::Scene::create());
    NetworkUtil::getInstance()->getVersion();
    settle();
    EXPECT_EQ(methodsSeen().back(), "activityInfo");
}

TEST_F(NetworkUtilDispatchTest, BestPlayerLineFromTheReplyOrMadeUp) {
    // The HUD's boxes come from the sheets; without them it has no best line to show.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("game.plist");
    eng::Scene* battle = show(eng::Scene::create());
    auto hud = UiLayer::create();
    ASSERT_TRUE(hud);
    battle->addChild(hud, 2, 2);
    answer("topBest", "Bob;;;120");
    NetworkUtil::getInstance()->topBest();
    settle();
    EXPECT_EQ(hud->bestName, "Bob");
    EXPECT_EQ(hud->bestValue, 520);

    // Lengths near INT_MAX saturate instead of overflowing; the digits never show a minus sign;
    // a name too long for the box (a megabyte, or just a long nickname) shows its start and "…",
    // and never runs into the digits.
    std::string longName;
    for (int i = 0; i < 350000; ++i) longName += "蛇";
    struct Case {
        std::string reply;
        int value;
        const char* digits;
        bool cut;  // the name shows as its start and "…"
    };
    const Case cases[] = {
        {"Bob;;;2147483247", INT_MAX, "2147483647", false},
        {"Bob;;;2147483647", INT_MAX, "2147483647", false},
        {"Bob;;;-2147483648", -2147483248, "0", false},
        {longName + ";;;1", 401, "401", true},
        {"夜空中最亮的星星星星星;;;1", 401, "401", true},
    };
    for (const Case& c : cases) {
        answer("topBest", c.reply);
        NetworkUtil::getInstance()->topBest();
        settle();
        EXPECT_EQ(hud->bestValue, c.value) << c.digits;
        ASSERT_NE(hud->bestValueLabel, nullptr);
        EXPECT_EQ(hud->bestValueLabel->getString(), c.digits);
        ASSERT_NE(hud->bestNameLabel, nullptr);
        const std::string shown = hud->bestNameLabel->getString();
        const std::string name = c.reply.substr(0, c.reply.find(";;;"));
        const std::string ellipsis = "…";
        if (c.cut) {
            ASSERT_GT(shown.size(), ellipsis.size()) << c.digits;
            ASSERT_LT(shown.size(), 100u) << c.digits;
            EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
            EXPECT_EQ(name.substr(0, shown.size() - ellipsis.size()),
                      shown.substr(0, shown.size() - ellipsis.size()));
        } else {
            EXPECT_EQ(shown, name);
        }
        const float nameRight =
            hud->bestNameLabel->getPositionX() + hud->bestNameLabel->getContentSize().width;
        const float digitsLeft =
            hud->bestValueLabel->getPositionX() - hud->bestValueLabel->getContentSize().width / 2;
        EXPECT_LT(nameRight, digitsLeft) << shown;
    }

    // A failed request, "-1" and a reply without its parts all give a made-up line.
    const char* replies[] = {nullptr, "-1", "Bob120", "Bob;;;x"};
    for (const char* reply : replies) {
        hud->bestName.clear();
        hud->bestValue = 0;
        if (reply) {
            answer("topBest", reply);
        } else {
            useUnreachableService();
        }
        NetworkUtil::getInstance()->topBest();
        settle();
        EXPECT_FALSE(hud->bestName.empty()) << (reply ? reply : "failed");
        EXPECT_GE(hud->bestValue, 200);
        EXPECT_LT(hud->bestValue, 800);
        NetworkUtil::getInstance()->setServiceUrl(server.url());
    }
}

TEST_F(NetworkUtilDispatchTest, ActivityListOnTheLoginScreenShowsTheGiftOnceOrTheNewVersion) {
    const char* list = R"([{"id":4,"type":5,"prizeDesc":"notice","endTime":"2999-01-01 00:00:00"},)"
                       R"({"id":7,"type":7,"prizeDesc":"gift","endTime":"2999-01-01 00:00:00"},)"
                       R"({"id":8,"type":8,"prizeDesc":"new version","endTime":"2999-01-01 00:00:00"}])";
    answer("activityInfo", list);
    auto notices = [](eng::Node* scene) {
        int count = 0;
        for (const auto& child : scene->getChildren())
            count += dynamic_cast<NoticeLayer*>(child.get()) != nullptr;
        return count;
    };
    struct Case {
        bool newVersion;
        int shown;
    };
    // The gift once, then nothing (it is recorded), and the new-version box whatever was recorded.
    for (const Case& c : {Case{false, 1}, Case{false, 0}, Case{true, 1}}) {
        LoginScene* login = show(LoginScene::create());
        login->setNewVersion(c.newVersion);
        login->setLoginMenuEnabled(false);
        NetworkUtil::getInstance()->activityInfo();
        settle();
        EXPECT_EQ(notices(login), c.shown) << c.newVersion;
        EXPECT_TRUE(login->isLoginMenuEnabled());
    }
}

TEST_F(NetworkUtilDispatchTest, DeeplyNestedRepliesTakeTheDoesNotParsePath) {
    const std::string deep(200000, '[');
    // The activity list: the login menu, locked while it waits, is freed without a notice.
    answer("activityInfo", deep);
    LoginScene* login = show(LoginScene::create());
    login->setLoginMenuEnabled(false);
    NetworkUtil::getInstance()->activityInfo();
    settle();
    EXPECT_TRUE(login->isLoginMenuEnabled());
    // The (decrypted) account reply: dropped, and the login waiting for it gets the retry tip.
    NetworkUtil::getInstance()->getUserByIdBack(deep);
    EXPECT_EQ(tipType(login), TipKind::CONNECTION_FAILED);
}

TEST_F(NetworkUtilDispatchTest, ActivityListOnTheMenuBlinksForUnreadRunningEntries) {
    UserInfo::getInstance()->uid = "u1";
    struct Case {
        const char* list;
        bool blink;
    };
    const Case cases[] = {
        {R"([{"id":3,"type":3,"endTime":"2999-01-01 00:00:00"}])", true},
        {R"([{"id":3,"type":3,"endTime":"2000-01-01 00:00:00"}])", false},  // ended
        {R"([{"id":3,"type":7,"endTime":"2999-01-01 00:00:00"}])", false},  // login gift
        {R"([{"id":3,"type":8,"endTime":"2999-01-01 00:00:00"}])", false},  // new version
    };
    for (const Case& c : cases) {
        StartScene* menu = show(StartScene::create());
        answer("activityInfo", c.list);
        NetworkUtil::getInstance()->activityInfo();
        settle();
        EXPECT_EQ(menu->isNoticeBlinking(), c.blink) << c.list;
    }
}

TEST_F(NetworkUtilDispatchTest, AccountDownloadSyncsWonPrizesThenLoads) {
    // A visitor's account comes back: nothing stored locally, but the prizes are synced.
    UserInfo* user = UserInfo::getInstance();
    MySqlite::getInstance()->openSqlite();
    user->readVisitorUserData("v");
    MySqlite::getInstance()->closeSqlite();
    user->loginType = UserInfo::LoginKind::VISITOR;
    answer("getPrizeHistory", "3,5");
    answer(
        "activityInfo",
        R"([{"id":3,"type":3,"endTime":"2999-01-01 00:00:00"},{"id":5,"type":5,"endTime":"2999-01-01 00:00:00"}])");
    show(LoginScene::create());
    wire::AccountRecord remote = sampleAccount();
    remote.uid = user->uid;
    remote.name = "remote";
    NetworkUtil::getInstance()->getUserByIdBack(remote.toJson(wire::AccountRecord::Form::REPLY));
    settle();
    EXPECT_FALSE(user->needPrizeSync);
    EXPECT_TRUE(user->prizeHistory.empty());
    EXPECT_NE(dynamic_cast<LoadingScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_NE(user->name, "remote");  // a visitor's row is not rewritten
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    EXPECT_TRUE(db->havePrize(3));
    EXPECT_FALSE(db->havePrize(5));  // notices are never recorded as won
    db->closeSqlite();
}

}  // namespace

// ---- account replies that must not touch the local WeChat row

class AccountReplyTest : public NetworkUtilDispatchTest {
protected:
    // A WeChat row with gold and one bought skin, loaded as the running login would have it.
    void SetUp() override {
        NetworkUtilDispatchTest::SetUp();
        NetworkUtil::destroyInstance();  // no signed-in id left over from another test
        NetworkUtil::getInstance()->setServiceUrl(server.url());
        MySqlite* db = MySqlite::getInstance();
        db->setAccountUploader([](const UserInfo::UserData&) {});
        db->openSqlite();
        ASSERT_TRUE(db->initWeixinDB("wx1", "Nick"));
        UserInfo::getInstance()->uid = "wx1";
        db->setGoldNum(500);
        db->insertProp(12);
        db->closeSqlite();
        UserInfo::getInstance()->loginType = UserInfo::LoginKind::WECHAT;
        login = show(LoginScene::create());
        login->setLoginMenuEnabled(false);
    }

    // The WeChat rows and props as text, to compare before and after a reply.
    static std::string storedAccounts() {
        std::string rows;
        MySqlite* db = MySqlite::getInstance();
        db->openSqlite();
        for (int id : {MySqlite::kVisitorRowId, MySqlite::kWeixinRowId}) rows += db->getUid(id) + ";";
        db->closeSqlite();
        UserInfo* user = UserInfo::getInstance();
        user->ownedPlayers.clear();
        db->openSqlite();
        db->initVisitorUserInfoFromDB(MySqlite::kWeixinRowId);
        db->closeSqlite();
        rows += user->uid + "," + user->name + "," + std::to_string(user->goldNum) + ",";
        for (int skin : user->ownedPlayers) rows += std::to_string(skin) + " ";
        return rows;
    }

    LoginScene* login = nullptr;
};

TEST_F(AccountReplyTest, ARecordThatIsNotWholeIsDroppedAndTheRowStays) {
    const std::string before = storedAccounts();
    ASSERT_EQ(before, ";wx1;wx1,Nick,500,1 2 3 4 5 6 7 12 ");
    std::string rich = sampleAccount().toJson(wire::AccountRecord::Form::REPLY);
    rich.replace(rich.find("\"goldNum\":250"), 13, "\"goldNum\":1099511627776");
    for (const std::string& reply :
         {std::string(R"({"uid":"wx1"})"),
          std::string(R"({"id":2,"uid":"wx1","name":7,"goldNum":"9","propList":[]})"), rich}) {
        NetworkUtil::getInstance()->getUserByIdBack(reply);
        settle();
        EXPECT_EQ(storedAccounts(), before) << reply;
        EXPECT_FALSE(UserInfo::getInstance()->needPrizeSync) << reply;
        EXPECT_EQ(tipType(login), TipKind::CONNECTION_FAILED) << reply;
    }
}

TEST_F(AccountReplyTest, NoAccountForALoginWithoutASignedInIdMakesNoRow) {
    // The local row's reload is answered "-1": no row for "" and no props for "".
    const std::string before = storedAccounts();
    NetworkUtil::getInstance()->getUserByIdBack("-1");
    settle();
    EXPECT_EQ(storedAccounts(), before);
    EXPECT_EQ(tipType(login), TipKind::CONNECTION_FAILED);
    dynamic_cast<TipLayer*>(tips(login)[0])->sureCallback(nullptr);
    EXPECT_TRUE(login->isLoginMenuEnabled());
}
