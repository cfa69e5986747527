// The skin shop and the gold shop over the main menu, tapped as a player taps them: the cards,
// choosing a skin for the battle, buying with and without enough gold, payment results, double
// taps, a purchase the database refuses, the back key and the wheel.

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/PlatformCallHost.h"
#include "engine/scene/Label.h"
#include "engine/scene/ToggleMenuItem.h"
#include "game/bridge/NativeCallbacks.h"
#include "game/bridge/PlatformBridge.h"
#include "game/common/MyButton.h"
#include "game/common/MyTableView.h"
#include "game/screens/BuyGoldOrDiamondLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/StartScene.h"
#include "game/screens/TipLayer.h"
#include "game/support/ScreenFixture.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "game/world/Snake.h"

namespace {

// Where things are on the screen (design points) with the shop scrolled to its top.
const eng::Vec2 kSkinButton(1820, 985);  // the menu's shop button
const eng::Vec2 kShopClose(1800, 85);
const eng::Vec2 kGoldBar(1740, 1020);
const eng::Vec2 kTipYes(820, 390);  // the confirmation's first button
const eng::Vec2 kTipNo(1100, 390);
const eng::Vec2 kGoldShopClose(1370, 802.5f);

// The button of a skin's card while rows 0 and 1 are in sight.
eng::Vec2 cardButton(int id) {
    const int row = (id - 1) / 5, column = (id - 1) % 5;
    return eng::Vec2(225 + 350.0f * column, row == 0 ? 620 : 220);
}

// The buy button of gold package i.
eng::Vec2 packageButton(int i) {
    return eng::Vec2(1200, 660 - 80.0f * i);
}

class ShopLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::PlatformCallHost::getInstance().clear();
        loginVisitor();
        UserInfo::getInstance()->chosenSkin = 0;
        menu = show(StartScene::create());
    }
    void TearDown() override {
        eng::PlatformCallHost::getInstance().clear();
        ScreenFixture::TearDown();
    }

    ShopLayer* openShop() {
        tap(kSkinButton);
        frames(30);  // the opening animation
        return ShopLayer::findInRunningScene();
    }

    // The balance in the profile and in the database.
    void giveGold(int gold) {
        UserInfo::getInstance()->goldNum = gold;
        MySqlite* db = MySqlite::getInstance();
        db->openSqlite();
        db->setGoldNum(gold);
        db->closeSqlite();
    }

    // Statements on the database file behind the game's back; the first column of the last row.
    std::string sql(const std::string& statement) {
        sqlite3* raw = nullptr;
        sqlite3_open((writable / MySqlite::kDatabaseName).c_str(), &raw);
        std::string value;
        sqlite3_exec(
            raw, statement.c_str(),
            [](void* out, int, char** columns, char**) {
                *static_cast<std::string*>(out) = columns[0] ? columns[0] : "NULL";
                return 0;
            },
            &value, nullptr);
        sqlite3_close(raw);
        return value;
    }
    int storedGold() { return std::stoi(MySqlite::encryData(sql("select goldNum from t_user where id=1"))); }
    bool storedSkin(int id) {
        return sql("select count(*) from t_user_props where uid='" + UserInfo::getInstance()->uid +
                   "' and propId=" + std::to_string(id)) == "1";
    }

    TipLayer* tip() { return dynamic_cast<TipLayer*>(running()->getChildByTag(1000)); }
    // The text of the toast on screen, "" when none.
    std::string toast() {
        eng::Node* toast = running()->getChildByTag(1001);
        std::string text;
        std::function<void(eng::Node*)> find = [&](eng::Node* node) {
            if (auto* label = dynamic_cast<eng::Label*>(node)) text = label->getString();
            for (const auto& child : node->getChildren()) find(child.get());
        };
        if (toast) find(toast);
        return text;
    }

    // The card menu item of skin id in the table (a price tag or the choose toggle), or null.
    eng::MenuItem* cardItem(ShopLayer* shop, int id) {
        eng::TableViewCell* cell = shop->getSkinTable()->cellAtIndex((id - 1) / 5);
        if (!cell) return nullptr;
        int seen = 0;
        for (const auto& child : cell->getChildren()) {
            auto* menu = dynamic_cast<eng::Menu*>(child.get());
            if (menu && ++seen == (id - 1) % 5 + 1) {
                return dynamic_cast<eng::MenuItem*>(menu->getChildren().front().get());
            }
        }
        return nullptr;
    }
    int toggleState(ShopLayer* shop, int id) {
        auto* toggle = dynamic_cast<eng::ToggleMenuItem*>(cardItem(shop, id));
        return toggle ? static_cast<int>(toggle->getSelectedIndex()) : -1;
    }

    StartScene* menu = nullptr;
};

TEST_F(ShopLayerTest, CardsFiveToARowShowOwnedAndPriceStates) {
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 12);
    MyTableView* table = shop->getSkinTable();
    EXPECT_EQ(table->getDataSource()->numberOfCellsInTableView(table), 6);

    // A new account owns skins 1 to 7; the rest show their price.
    for (int id : {1, 7}) EXPECT_EQ(toggleState(shop, id), 0) << id;
    EXPECT_NE(dynamic_cast<MyButton*>(cardItem(shop, 8)), nullptr);
    EXPECT_EQ(ShopLayer::skinPrice(8).second, 10);
    EXPECT_EQ(ShopLayer::skinPrice(25).second, 30);
    EXPECT_EQ(ShopLayer::skinPrice(28).second, 20);
    EXPECT_EQ(ShopLayer::skinPrice(29).second, 15);

    // From skin 8 on the pattern stands beside the preview.
    auto plates = [&](ptrdiff_t row) {
        int n = 0;
        for (const auto& child : table->cellAtIndex(row)->getChildren())
            n += child->getDumpFrameName() == "linesbg.png";
        return n;
    };
    EXPECT_EQ(plates(0), 0);
    EXPECT_EQ(plates(1), 3);

    // The last row holds skins 26 to 29: four cards.
    table->setContentOffset(table->maxContainerOffset());  // filled from the top: the end is at the bottom
    frames(1);
    eng::TableViewCell* last = table->cellAtIndex(5);
    ASSERT_NE(last, nullptr);
    int cards = 0;
    for (const auto& child : last->getChildren()) cards += child->getDumpFrameName() == "cellBg.png";
    EXPECT_EQ(cards, 4);
}

TEST_F(ShopLayerTest, ChosenSkinIsTheBattleSkin) {
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(cardButton(3));
    EXPECT_EQ(UserInfo::getInstance()->chosenSkin, 3);
    EXPECT_EQ(toggleState(shop, 3), 1);
    tap(cardButton(2));  // another skin: the first goes back to "use"
    EXPECT_EQ(UserInfo::getInstance()->chosenSkin, 2);
    EXPECT_EQ(toggleState(shop, 2), 1);
    EXPECT_EQ(toggleState(shop, 3), 0);
    tap(cardButton(2));  // the chosen one again: none chosen
    EXPECT_EQ(UserInfo::getInstance()->chosenSkin, 0);
    EXPECT_EQ(toggleState(shop, 2), 0);
    tap(cardButton(5));

    tap(kShopClose);
    frames(30);
    EXPECT_EQ(ShopLayer::findInRunningScene(), nullptr);
    tap(eng::Vec2(780, 352));  // endless: through the loading screen into the battle
    frames(130);
    ASSERT_NE(dynamic_cast<GameScene*>(running()), nullptr);
    ASSERT_NE(GameLayer::current(), nullptr);
    ASSERT_NE(GameLayer::current()->player, nullptr);
    EXPECT_EQ(GameLayer::current()->player->getSkinId(), 5);
}

TEST_F(ShopLayerTest, BuyingNeedsTheWholePrice) {
    struct Case {
        int gold;
        int skin;  // priced 10
        bool bought;
    };
    for (const Case& c : {Case{10, 8, true}, Case{9, 9, false}}) {
        SCOPED_TRACE(c.gold);
        giveGold(c.gold);
        menu = show(StartScene::create());
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        tap(cardButton(c.skin));
        frames(30);
        ASSERT_NE(tip(), nullptr);
        EXPECT_EQ(tip()->getType(), c.bought ? TipKind::CONFIRM_SKIN_PURCHASE : TipKind::GOLD_SHORT);
        tap(c.bought ? kTipYes : eng::Vec2(960, 390));  // the gold-short tip has one button
        UserInfo* user = UserInfo::getInstance();
        EXPECT_EQ(user->isPlayerOwn(c.skin), c.bought);
        EXPECT_EQ(storedSkin(c.skin), c.bought);
        EXPECT_EQ(user->goldNum, c.bought ? 0 : c.gold);
        EXPECT_EQ(storedGold(), user->goldNum);
        EXPECT_EQ(shop->getGold(), user->goldNum);
        EXPECT_EQ(toast(), c.bought ? "皮肤购买成功" : "");
        frames(30);
        EXPECT_EQ(tip(), nullptr);
        // The card now offers the skin to choose.
        EXPECT_EQ(toggleState(shop, c.skin), c.bought ? 0 : -1);
    }
}

TEST_F(ShopLayerTest, CancellingAPurchaseChangesNothing) {
    giveGold(25);
    ShopLayer* shop = openShop();
    tap(cardButton(8));
    frames(30);
    tap(kTipNo);
    frames(30);
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(UserInfo::getInstance()->isPlayerOwn(8));
    EXPECT_EQ(storedGold(), 25);
    EXPECT_EQ(shop->getGold(), 25);
}

TEST_F(ShopLayerTest, SecondTapsDuringAPurchaseBuyOnce) {
    giveGold(25);
    ShopLayer* shop = openShop();
    tap(cardButton(8));
    tap(cardButton(8));  // the confirmation is already coming
    frames(30);
    tap(kTipYes);
    tap(kTipYes);  // while the dialog slides away
    frames(30);
    tap(cardButton(9));
    frames(30);
    tap(kTipYes);
    frames(30);
    EXPECT_EQ(UserInfo::getInstance()->goldNum, 5);
    EXPECT_EQ(storedGold(), 5);
    EXPECT_EQ(shop->getGold(), 5);
    EXPECT_EQ(sql("select count(*) from t_user_props where propId in (8, 9)"), "2");
}

TEST_F(ShopLayerTest, APurchaseTheDatabaseRefusesShowsATipAndChangesNothing) {
    giveGold(25);
    ShopLayer* shop = openShop();
    sql("create trigger full before insert on t_user_props begin select raise(abort, 'disk full'); end");
    tap(cardButton(8));
    frames(30);
    tap(kTipYes);
    EXPECT_EQ(toast(), "保存失败，请稍后再试");
    EXPECT_FALSE(UserInfo::getInstance()->isPlayerOwn(8));
    EXPECT_EQ(UserInfo::getInstance()->goldNum, 25);
    EXPECT_EQ(storedGold(), 25);  // the balance went back with the refused skin
    EXPECT_EQ(shop->getGold(), 25);
    EXPECT_NE(dynamic_cast<MyButton*>(cardItem(shop, 8)), nullptr);
}

TEST_F(ShopLayerTest, SkinNamesStayWhenTheDatabaseCannotBeReadAtALaterOpening) {
    const std::string firstName = sql("select name from t_props where id=1");
    ASSERT_FALSE(firstName.empty());
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPropName(1), firstName);
    struct Case {
        const char* what;
        bool folderInTheWay;  // where the database file should be
    } cases[] = {
        {"cannot be opened", true},
        {"opens empty, without the prop table", false},
    };
    for (const Case& c : cases) {
        tap(kShopClose);
        frames(30);
        ASSERT_EQ(ShopLayer::findInRunningScene(), nullptr) << c.what;
        const std::filesystem::path elsewhere = writable / (c.folderInTheWay ? "blocked" : "empty");
        std::filesystem::create_directories(c.folderInTheWay ? elsewhere / MySqlite::kDatabaseName : elsewhere);
        eng::FileUtils::getInstance().setWritablePath(elsewhere.string() + "/");
        shop = openShop();
        eng::FileUtils::getInstance().setWritablePath(writable.string());
        ASSERT_NE(shop, nullptr) << c.what;
        EXPECT_EQ(shop->getPropName(1), firstName) << c.what;
        EXPECT_EQ(shop->getPropName(99), " ") << c.what;  // a skin without a name still shows none
    }
}

TEST_F(ShopLayerTest, PaymentResultReachesTheShopWhenItIsOpen) {
    giveGold(5);
    Java_com_tarven_utils_JNIObject_modDiamod(20, 1);  // the menu alone
    frames(1);
    EXPECT_EQ(UserInfo::getInstance()->goldNum, 25);
    EXPECT_EQ(storedGold(), 25);

    ShopLayer* shop = openShop();
    EXPECT_EQ(shop->getGold(), 25);
    Java_com_tarven_utils_JNIObject_modDiamod(20, 1);
    frames(1);
    EXPECT_EQ(shop->getGold(), 45);
    EXPECT_EQ(storedGold(), 45);

    // Not a package's gold, or a balance the database refuses: nothing changes.
    Java_com_tarven_utils_JNIObject_modDiamod(-20, 1);
    sql("create trigger full before update on t_user begin select raise(abort, 'disk full'); end");
    Java_com_tarven_utils_JNIObject_modDiamod(20, 1);
    frames(1);
    EXPECT_EQ(UserInfo::getInstance()->goldNum, 45);
    EXPECT_EQ(shop->getGold(), 45);
    EXPECT_EQ(storedGold(), 45);
    EXPECT_EQ(toast(), "保存失败，请稍后再试");
}

TEST_F(ShopLayerTest, GoldShopPackagesStartOnePaymentEach) {
    std::vector<eng::PlatformCallHost::Args> payments;
    eng::PlatformCallHost& host = eng::PlatformCallHost::getInstance();
    host.registerHandler(PlatformBridge::kActivityClass, "getInstatnce", "()Ljava/lang/Object;",
                         [](const eng::PlatformCallHost::Args&) { return eng::PlatformCallHost::Value(); });
    host.registerHandler(PlatformBridge::kActivityClass, "aliPayFun", "(IILjava/lang/String;)V",
                         [&payments](const eng::PlatformCallHost::Args& args) {
                             payments.push_back(args);
                             return eng::PlatformCallHost::Value();
                         });
    openShop();
    tap(kGoldBar);
    tap(kGoldBar);
    frames(30);
    auto* goldShop = dynamic_cast<BuyGoldOrDiamondLayer*>(running()->getChildByTag(999));
    ASSERT_NE(goldShop, nullptr);
    EXPECT_EQ(goldShop->getLocalZOrder(), 999);
    MyTableView* table = goldShop->getPackageTable();
    EXPECT_EQ(table->getDataSource()->numberOfCellsInTableView(table), 5);

    tap(kShopClose);  // the shop below is paused: its close button does nothing
    EXPECT_NE(ShopLayer::findInRunningScene(), nullptr);

    tap(packageButton(3));
    tap(packageButton(3));
    frames(30);
    ASSERT_NE(tip(), nullptr);
    tap(kTipYes);
    tap(kTipYes);
    frames(30);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(std::get<int>(payments[0][0]), 3);
    EXPECT_EQ(std::get<std::string>(payments[0][2]), UserInfo::getInstance()->uid);
    EXPECT_EQ(tip(), nullptr);  // the waiting overlay left with its dialog
    EXPECT_EQ(UserInfo::getInstance()->goldNum, 0);
    // The dialog woke only what it put to sleep: the shop stays asleep under the gold shop.
    EXPECT_TRUE(ShopLayer::findInRunningScene()->isPaused());
    EXPECT_FALSE(goldShop->isPaused());

    tap(kGoldShopClose);
    frames(30);
    EXPECT_EQ(running()->getChildByTag(999), nullptr);
    tap(kShopClose);  // awake again
    frames(30);
    EXPECT_EQ(ShopLayer::findInRunningScene(), nullptr);
}

TEST_F(ShopLayerTest, BackKeyClosesTheTopmostScreenAndTheMenuWakes) {
    openShop();
    tap(kGoldBar);
    frames(30);
    tap(eng::Vec2(780, 352));  // endless, under the shops: the menu is locked
    EXPECT_EQ(running(), menu);

    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    auto back = [&] {
        events->handleKeyPressed(eng::KeyCode::KEY_BACK);
        events->handleKeyReleased(eng::KeyCode::KEY_BACK);
        frames(30);
    };
    back();
    EXPECT_EQ(running()->getChildByTag(999), nullptr);
    EXPECT_NE(ShopLayer::findInRunningScene(), nullptr);
    back();
    EXPECT_EQ(ShopLayer::findInRunningScene(), nullptr);
    tap(eng::Vec2(780, 352));
    EXPECT_NE(running(), menu);
}

TEST_F(ShopLayerTest, WheelScrollsTheCards) {
    ShopLayer* shop = openShop();
    MyTableView* table = shop->getSkinTable();
    const float top = table->getContentOffset().y;
    eng::Director::getInstance()->getEventDispatcher()->handleMouseWheel(eng::Vec2(900, 500),
                                                                         eng::Vec2(0, -3));
    frames(1);
    EXPECT_GT(table->getContentOffset().y, top);  // towards the later rows
}

}  // namespace
