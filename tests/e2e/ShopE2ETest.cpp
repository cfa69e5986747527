// The skin shop end to end: the headless game against the real game service logs in as the
// visitor, opens the shop from the main menu, scrolls it with the wheel, opens the gold shop and
// closes both with the back key; a second run with gold buys a skin, which reaches the service.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/GameRun.h"
#include "e2e/support/LocalDatabase.h"
#include "e2e/support/ServiceProcess.h"
#include "e2e/support/WorkFolderTest.h"

namespace {

namespace fs = std::filesystem;

constexpr long kStep = 10;
constexpr long kLastFrame = 960;
constexpr long kShopFrom = 600;  // the menu is up by then (login and loading screen are over)

bool has(const std::vector<std::string>& contents, const std::string& piece) {
    return std::find(contents.begin(), contents.end(), piece) != contents.end();
}

long count(const std::vector<std::string>& contents, const std::string& piece) {
    return std::count(contents.begin(), contents.end(), piece);
}

class ShopE2ETest : public WorkFolderTest {
protected:
    ShopE2ETest() : WorkFolderTest("shop_e2e_") {}

    // Visitor login (the confirmation only comes on the first one), then the menu's shop button.
    static void scriptToShop(GameRun& game) {
        game.tap(200, 650, 241);
        game.tap(260, 1040, 360);
        game.tap(kShopFrom, 1820, 985);
    }
    static void backKey(GameRun& game, long frame) {
        game.scriptLine(std::to_string(frame) + " key back down");
        game.scriptLine(std::to_string(frame + 1) + " key back up");
    }

    // The gold the service holds for the account of uid, -1 when it holds none.
    static int serviceGold(const ServiceProcess& service, const std::string& uid) {
        std::istringstream accounts(service.accountList());
        std::string line;
        while (std::getline(accounts, line)) {
            std::istringstream fields(line);
            std::string id, rowUid, name;
            int len = 0, kills = 0, gold = -1;
            std::getline(fields, id, '\t');
            std::getline(fields, rowUid, '\t');
            std::getline(fields, name, '\t');
            fields >> len >> kills >> gold;
            if (rowUid == uid) return gold;
        }
        return -1;
    }
};

TEST_F(ShopE2ETest, MenuOpensTheShopAndTheGoldShopAndTheBackKeyClosesThem) {
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0);
    const fs::path writable = work / "writable";
    GameRun game((work / "run").string(), writable.string());
    scriptToShop(game);
    game.capture(690, "shop");
    game.scriptLine("700 wheel 0 -3 900 500");
    game.tap(760, 1740, 1020);  // the gold bar's button
    game.capture(800, "goldshop");
    backKey(game, 840);
    backKey(game, 900);
    ASSERT_EQ(game.run(kLastFrame, kStep, service.hostPort()), 0) << game.log();

    ASSERT_EQ(game.sceneAt(kShopFrom - 10), "StartScene") << game.log();
    EXPECT_FALSE(game.hasNode(kShopFrom - 10, "ShopLayer"));

    // The first two rows: the new account's own skins to use, the others with their price.
    const std::vector<std::string> shop = game.contentsOf(690, "ShopLayer");
    EXPECT_EQ(count(shop, "cellBg.png"), 10) << "rows 0 and 1 in sight";
    for (const char* piece :
         {"翠绿小蛇", "樱花粉", "player01.png", "player10.png", "lines10.png", "使用", "0"}) {
        EXPECT_TRUE(has(shop, piece)) << piece;
    }
    EXPECT_EQ(count(shop, "使用"), 7);
    EXPECT_EQ(count(shop, "10"), 3);  // skins 8 to 10 at 10 gold

    // Three wheel notches on: row 2 (skins 11 to 15) comes into sight.
    const std::vector<std::string> scrolled = game.contentsOf(740, "ShopLayer");
    EXPECT_TRUE(has(scrolled, "player11.png"));
    EXPECT_TRUE(has(scrolled, "player15.png"));

    const std::vector<std::string> goldShop = game.contentsOf(800, "BuyGoldOrDiamondLayer");
    for (const char* piece : {"金币商城", "6", "20", "40", "100", "200", "18", "30", "68", "98", "购买"}) {
        EXPECT_TRUE(has(goldShop, piece)) << piece;
    }
    EXPECT_EQ(count(goldShop, "购买"), 5);

    // One press closes the gold shop, the next the shop.
    EXPECT_FALSE(game.hasNode(880, "BuyGoldOrDiamondLayer"));
    EXPECT_TRUE(game.hasNode(880, "ShopLayer"));
    EXPECT_FALSE(game.hasNode(940, "ShopLayer"));
    EXPECT_EQ(game.sceneAt(940), "StartScene");
    EXPECT_TRUE(fs::exists(game.capturePath("shop")));
    EXPECT_TRUE(fs::exists(game.capturePath("goldshop")));
}

TEST_F(ShopE2ETest, ABoughtSkinIsStoredAndReachesTheService) {
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0);
    const fs::path writable = work / "writable";
    {  // a first run makes the visitor account
        GameRun first((work / "first").string(), writable.string());
        scriptToShop(first);
        ASSERT_EQ(first.run(kShopFrom, 100, service.hostPort()), 0) << first.log();
    }
    ASSERT_TRUE(LocalDatabase::setVisitorGold(writable.string(), 25));

    GameRun game((work / "run").string(), writable.string());
    scriptToShop(game);
    game.tap(660, 925, 220);  // skin 8's price tag
    game.tap(700, 820, 390);  // the confirmation's yes
    game.capture(760, "bought");
    ASSERT_EQ(game.run(kLastFrame, kStep, service.hostPort()), 0) << game.log();

    EXPECT_TRUE(game.hasNode(690, "TipLayer")) << "the confirmation";
    const std::vector<std::string> shop = game.contentsOf(760, "ShopLayer");
    EXPECT_TRUE(has(shop, "15")) << "the gold bar";
    EXPECT_EQ(count(shop, "使用"), 8);
    EXPECT_EQ(count(shop, "10"), 2);
    EXPECT_EQ(LocalDatabase::visitorGold(writable.string()), 15);

    const std::string uid = LocalDatabase::visitorUid(writable.string());
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(serviceGold(service, uid), 15) << service.accountList();
}

}  // namespace
