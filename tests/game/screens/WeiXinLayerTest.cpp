// Share and about: pressing a share icon hands the request to the platform half, and the reward
// the platform's report pays by target.

#include "engine/scene/EventDispatcher.h"
#include "engine/platform/PlatformCallHost.h"
#include "game/bridge/PlatformBridge.h"
#include "game/online/NetworkUtil.h"
#include "game/screens/WeiXinLayer.h"
#include "game/support/MenuScreenFixture.h"
#include "game/TestClock.h"

namespace {

using Host = eng::PlatformCallHost;

class WeiXinLayerTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        Host::getInstance().clear();
        // The phone's half: "getInstatnce" hands out the activity, "execShareFun" records the share.
        Host::getInstance().registerHandler(PlatformBridge::kActivityClass, "getInstatnce", "()Ljava/lang/Object;",
                                            [](const Host::Args&) { return Host::Value(); });
        Host::getInstance().registerHandler(PlatformBridge::kActivityClass, "execShareFun", "(II)V",
                                            [this](const Host::Args& args) {
                                                shares.push_back(std::get<int>(args.at(0)));
                                                return Host::Value();
                                            });
    }
    void TearDown() override {
        Host::getInstance().clear();
        MenuScreenFixture::TearDown();
    }
    static eng::EventDispatcher* input() { return eng::Director::getInstance()->getEventDispatcher(); }
    // Gold in the stored row, after the reward for a completed share to target.
    int rewardedGold(int target) {
        UserInfo::getInstance()->shareTarget = target;
        NetworkUtil::getInstance()->shareReward();
        MySqlite* db = MySqlite::getInstance();
        UserInfo::getInstance()->goldNum = -1;
        db->openSqlite();
        db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
        db->closeSqlite();
        return UserInfo::getInstance()->goldNum;
    }

    std::vector<int> shares;
};

TEST_F(WeiXinLayerTest, ATouchThatEndsOnItsIconSharesToThatTarget) {
    auto* layer = open<WeiXinLayer>(7, 15);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(menusEnabled(false));
    const eng::Vec2 second = pointOf(layer->getIcon(1));
    const eng::Vec2 third = pointOf(layer->getIcon(2));

    input()->handleTouchBegan(1, second);
    EXPECT_FALSE(layer->getRing(1)->isVisible());
    ASSERT_NE(layer->getPressRing(), nullptr);
    EXPECT_TRUE(layer->getPressRing()->isVisible());
    input()->handleTouchBegan(2, third);  // a second finger is refused
    input()->handleTouchEnded(2, third);
    input()->handleTouchEnded(1, second + eng::Vec2(400, 0));  // ends off the icon
    EXPECT_TRUE(shares.empty());
    EXPECT_TRUE(layer->getRing(1)->isVisible());
    EXPECT_FALSE(layer->getPressRing()->isVisible());
    const float angle = layer->getRing(1)->getRotation();
    frames(10);
    EXPECT_NE(layer->getRing(1)->getRotation(), angle);  // turning again

    tap(third);
    EXPECT_EQ(shares, std::vector<int>{2});
    EXPECT_EQ(UserInfo::getInstance()->shareTarget, 2);
    tap(pointOf(layer->getIcon(0)));
    EXPECT_EQ(shares, (std::vector<int>{2, 0}));
    EXPECT_EQ(UserInfo::getInstance()->shareTarget, 0);
}

TEST_F(WeiXinLayerTest, TheRewardFollowsTheTargetsRules) {
    UserInfo* user = UserInfo::getInstance();
    const int start = user->goldNum;
    EXPECT_EQ(rewardedGold(UserInfo::kNoShareTarget), start);  // no target ever chosen

    UserInfo::setSendNum(98);
    EXPECT_EQ(rewardedGold(0), start + 1);  // the 99th
    EXPECT_EQ(rewardedGold(0), start + 2);  // the 100th
    EXPECT_EQ(rewardedGold(0), start + 2);  // the 101st pays nothing
    EXPECT_EQ(UserInfo::getSendNum(), 100);

    {
        FixedClock day(localEpoch(2026, 3, 9, 23, 0, 0));
        user->loginType = UserInfo::LoginKind::VISITOR;  // visitor
        EXPECT_EQ(rewardedGold(1), start + 7);
        EXPECT_EQ(rewardedGold(1), start + 7);  // the same day once
        user->loginType = UserInfo::LoginKind::WECHAT;  // a WeChat account keeps its own date
        EXPECT_EQ(rewardedGold(1), start + 12);
        user->loginType = UserInfo::LoginKind::VISITOR;
    }
    FixedClock nextDay(localEpoch(2026, 3, 10, 0, 30, 0));
    EXPECT_EQ(rewardedGold(1), start + 17);
    EXPECT_EQ(UserInfo::getVistShareDate(), "20260310");
    EXPECT_EQ(uploads.back().goldNum, start + 17);  // mirrored to the service
}

}  // namespace
