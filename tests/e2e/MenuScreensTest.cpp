// The leaderboards and the activity screen through the real classes on a headless director,
// against the real game service on loopback seeded with its operator commands: paging both
// boards to 100 rows, the own place, heads stored and missing, hostile rows, replies of a closed
// screen; read marks and the menu's marker, claims (twice, with gold, with a failed write).

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "e2e/support/ServiceProcess.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/KeyCode.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyTableView.h"
#include "game/online/NetworkUtil.h"
#include "game/screens/ActivityCell.h"
#include "game/screens/ActivityLayer.h"
#include "game/screens/CellText.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/RankingListCell.h"
#include "game/screens/RankingListLayer.h"
#include "game/support/MenuScreenFixture.h"
#include "wire/Scramble.h"

namespace {

constexpr const char* kScrambleKey = "0123456789abcdef0123456789abcdef";  // ScreenFixture's
const char* const kRunning[] = {"--start", "2026-01-01 00:00:00", "--end", "2030-01-01 00:00:00"};

class MenuScreensTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        work = std::filesystem::temp_directory_path() / ("menu_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        service = std::make_unique<ServiceProcess>(work.string());
        ASSERT_GT(service->port(), 0);
        NetworkUtil::getInstance()->setServiceUrl("http://" + service->hostPort());
        FrontHooks::install();  // head requests go to the service
        MenuScreenFixture::SetUp();
        // The player has a row on the boards too, or the service knows no place for it.
        seedAccount(UserInfo::getInstance()->uid, "visitor", 0, 0);
    }
    void TearDown() override {
        settle();
        eng::HttpClient::destroyInstance();
        MenuScreenFixture::TearDown();
        service.reset();
        if (!HasFailure()) std::filesystem::remove_all(work);
    }

    void seedAccount(const std::string& uid, const std::string& name, int len, int kills) {
        service->command({"account-add", "--uid", uid, "--name", name, "--len", std::to_string(len),
                          "--break-num", std::to_string(kills)});
    }
    // count players: p000 longest, p<last> most kills.
    void seedPlayers(int count) {
        for (int i = 0; i < count; ++i) {
            char uid[16];
            std::snprintf(uid, sizeof uid, "p%03d", i);
            seedAccount(uid, std::string("Player ") + uid, 5000 - 2 * i, 1 + i);
        }
    }
    void seedHead(const std::string& uid) {
        const std::string file = (work / (uid + ".png")).string();
        {
            std::ofstream out(file, std::ios::binary);
            std::ifstream in(std::string(std::getenv("SNAKE_ASSETS")) + "/" + MySqlite::kDefaultHead,
                             std::ios::binary);
            out << in.rdbuf();
        }
        service->command({"head-add", "--uid", uid, "--file", file});
    }
    void seedActivity(int id, int type, const std::string& desc, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {
            "activity-add", "--id", std::to_string(id), "--type", std::to_string(type), "--desc", desc};
        args.insert(args.end(), std::begin(kRunning), std::end(kRunning));
        args.insert(args.end(), more.begin(), more.end());
        service->command(args);
    }

    // Frames until every request (and those its replies sent) is answered.
    void settle() {
        eng::HttpClient* http = eng::HttpClient::getInstance();
        for (int frame = 0; frame < 3000 && http->getPendingCount() > 0; ++frame) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(2);
    }

    RankingListLayer* openBoards() {
        menu->menuCallback(nullptr, 3);
        settle();
        frames(20);
        return dynamic_cast<RankingListLayer*>(menu->getChildByTag(RankingListLayer::kTag));
    }
    ActivityLayer* openActivities() {
        menu->menuCallback(nullptr, 5);
        settle();
        frames(20);
        return dynamic_cast<ActivityLayer*>(menu->getChildByTag(ActivityLayer::kTag));
    }
    void pressBack() {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleKeyPressed(eng::KeyCode::KEY_BACK);
        events->handleKeyReleased(eng::KeyCode::KEY_BACK);
        frames(30);
    }
    // Wheel turns towards the player over the table until the board stops growing.
    void pageToTheEnd(RankingListLayer* board, int tab) {
        MyTableView* table = board->tableOf(tab);
        const eng::Vec2 middle = table->convertToWorldSpace(eng::Vec2(805, 250));
        for (size_t before = 0, turns = 0; turns < 20; ++turns) {
            before = board->rowsOf(tab).size();
            eng::Director::getInstance()->getEventDispatcher()->handleMouseWheel(middle, eng::Vec2(0, -200));
            settle();
            frames(15);
            if (board->rowsOf(tab).size() == before && !board->isRequestPending()) break;
        }
    }
    static std::string textOf(eng::Node* node) { return node ? node->getDumpText() : ""; }
    static std::string gold() { return std::to_string(UserInfo::getInstance()->goldNum); }

    // One column of one row of the local database, "" when there is none.
    std::string dbValue(const std::string& query) {
        std::string value;
        sqlite3* db = nullptr;
        sqlite3_open((writable / MySqlite::kDatabaseName).c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }
    std::string storedGold() {
        return wire::scramble(dbValue("select goldNum from t_user where id=1"), kScrambleKey);
    }
    std::string isGet(int prizeId) {
        return dbValue("select isGet from t_user_prize where prizeId=" + std::to_string(prizeId));
    }

    std::filesystem::path work;
    std::unique_ptr<ServiceProcess> service;
};

// ---- leaderboards

TEST_F(MenuScreensTest, BothBoardsPageToAHundredRowsWithMedalsHeadsAndTheOwnPlace) {
    seedPlayers(130);
    seedHead("p000");
    RankingListLayer* board = openBoards();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(menusEnabled(false));
    ASSERT_EQ(board->rowsOf(RankingListLayer::kLenTab).size(), 20u);
    ASSERT_EQ(board->rowsOf(RankingListLayer::kKillsTab).size(), 20u);
    EXPECT_TRUE(board->getTab()->isEnabled());
    UserInfo* user = UserInfo::getInstance();
    EXPECT_EQ(user->myLenRank, 131);  // the visitor's 0 comes last
    EXPECT_EQ(user->myKillsRank, 131);

    // Medals for the first three, digits from the fourth; the head of p000 is its own picture,
    // p001 has none stored and shows the default head.
    MyTableView* lenTable = board->tableOf(RankingListLayer::kLenTab);
    auto* first = lenTable->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    auto* medal = dynamic_cast<eng::Sprite*>(first->getChildByTag(RankingListCell::kRankTag));
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->getSpriteFrameName(), "first.png");
    EXPECT_EQ(textOf(lenTable->cellAtIndex(3)->getChildByTag(RankingListCell::kRankTag)), "4");
    EXPECT_EQ(textOf(first->getChildByTag(RankingListCell::kNameTag)), "Player p000");
    EXPECT_EQ(textOf(first->getChildByTag(RankingListCell::kLenValueTag)), "5000");
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    eng::Texture2D* fallback = cache.addImage(MySqlite::kDefaultHead);
    auto headOf = [&](eng::TableViewCell* cell) {
        eng::Node* box = cell->getChildByTag(RankingListCell::kHeadBoxTag);
        auto* picture = box && !box->getChildren().empty()
                            ? dynamic_cast<eng::Sprite*>(box->getChildren()[0].get())
                            : nullptr;
        return picture ? picture->getTexture() : nullptr;
    };
    EXPECT_NE(headOf(first), nullptr);
    EXPECT_NE(headOf(first), fallback);
    EXPECT_EQ(headOf(lenTable->cellAtIndex(1)), fallback);

    // The own place under the board follows the tab.
    user->len = 77;
    user->breakNum = 5;
    board->lenCallback(nullptr);
    board->lenCallback(nullptr);
    EXPECT_EQ(board->getCurrentTab(), RankingListLayer::kLenTab);

    pageToTheEnd(board, RankingListLayer::kLenTab);
    const auto& lenRows = board->rowsOf(RankingListLayer::kLenTab);
    ASSERT_EQ(lenRows.size(), RankingListLayer::kMaxRows);
    std::set<std::string> uids;
    for (const auto& row : lenRows) uids.insert(row.uid);
    EXPECT_EQ(uids.size(), 100u);
    EXPECT_EQ(lenRows.back().uid, "p099");
    EXPECT_FALSE(board->isRequestPending());  // a full board asks for nothing more

    // Switching asks for nothing; the kills board pages on its own.
    tapNode(board->getTab());
    EXPECT_EQ(board->getCurrentTab(), RankingListLayer::kKillsTab);
    EXPECT_FALSE(board->tableOf(RankingListLayer::kLenTab)->isVisible());
    EXPECT_EQ(eng::HttpClient::getInstance()->getPendingCount(), 0u);
    pageToTheEnd(board, RankingListLayer::kKillsTab);
    const auto& killsRows = board->rowsOf(RankingListLayer::kKillsTab);
    ASSERT_EQ(killsRows.size(), 100u);
    EXPECT_EQ(killsRows.front().uid, "p129");
    EXPECT_EQ(killsRows.back().uid, "p030");
    EXPECT_EQ(killsRows.front().breakNum, 130);

    // The heads archive brings p001's picture: its row shows it without a new request.
    seedHead("p001");
    tapNode(board->getTab());
    MySqlite::getInstance()->updateAllOtherUserHead();
    settle();
    lenTable->setContentOffset(lenTable->minContainerOffset());
    ASSERT_NE(lenTable->cellAtIndex(1), nullptr);
    EXPECT_NE(headOf(lenTable->cellAtIndex(1)), fallback);

    pressBack();
    EXPECT_EQ(menu->getChildByTag(RankingListLayer::kTag), nullptr);
    EXPECT_TRUE(menusEnabled(true));
    EXPECT_EQ(user->myLenRank, UserInfo::kInitialLenRank);
}

TEST_F(MenuScreensTest, OwnPlaceLineShowsThePlacesAndTheProfilesRecords) {
    seedPlayers(3);
    UserInfo* user = UserInfo::getInstance();
    user->len = 2;
    user->breakNum = 9;
    RankingListLayer* board = openBoards();
    ASSERT_NE(board, nullptr);
    // The bar's digit labels, place first.
    std::vector<std::string> shown;
    auto collect = [&shown](eng::Node* root, auto& self) -> void {
        for (const auto& child : root->getChildren()) {
            if (dynamic_cast<eng::AtlasLabel*>(child.get()) && !dynamic_cast<eng::TableViewCell*>(root))
                shown.push_back(child->getDumpText());
            if (!dynamic_cast<eng::TableView*>(child.get())) self(child.get(), self);
        }
    };
    collect(board, collect);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "2"}));
    board->lenCallback(nullptr);
    shown.clear();
    collect(board, collect);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "9"}));
}

TEST_F(MenuScreensTest, HostileRowsAreCutOrDroppedAndARepeatedPageAddsOnlyNewRows) {
    seedPlayers(30);
    seedAccount("huge_value", "Cheater", 50000000, 0);
    std::string longName;
    for (int i = 0; i < 400; ++i) longName += "名字مرحبا😀";
    seedAccount("long_name", longName, 4991, 0);
    RankingListLayer* board = openBoards();
    ASSERT_NE(board, nullptr);
    const auto& rows = board->rowsOf(RankingListLayer::kLenTab);
    ASSERT_EQ(rows.size(), 19u);  // 20 a page, the cheater's row dropped
    EXPECT_EQ(rows[0].uid, "p000");
    MyTableView* table = board->tableOf(RankingListLayer::kLenTab);
    auto cell = board->tableCellAtIndex(table, 5);  // below the rows in sight
    auto* name = dynamic_cast<eng::Label*>(cell->getChildByTag(RankingListCell::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(rows[5].uid, "long_name");
    EXPECT_LE(name->getContentSize().width, RankingListCell::kNameWidth);
    EXPECT_NE(name->getString().find(CellText::kEllipsis), std::string::npos);

    // A new leader moves everyone down a place: the next page starts with a row already shown.
    seedAccount("new_leader", "Leader", 9000, 0);
    pageToTheEnd(board, RankingListLayer::kLenTab);
    std::set<std::string> uids;
    for (const auto& row : rows) uids.insert(row.uid);
    EXPECT_EQ(uids.size(), rows.size());
    EXPECT_EQ(rows.size(), 32u);  // p000..p029, long_name and the visitor; the leader came too late
}

TEST_F(MenuScreensTest, RepliesOfAClosedBoardNeverReachTheNextOne) {
    seedPlayers(25);
    menu->menuCallback(nullptr, 3);
    auto* closed = dynamic_cast<RankingListLayer*>(menu->getChildByTag(RankingListLayer::kTag));
    ASSERT_NE(closed, nullptr);
    closed->moveOut();
    frames(30);
    ASSERT_EQ(menu->getChildByTag(RankingListLayer::kTag), nullptr);
    RankingListLayer* board = openBoards();  // the first visit's four replies arrive meanwhile
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->rowsOf(RankingListLayer::kLenTab).size(), 20u);
    EXPECT_EQ(board->rowsOf(RankingListLayer::kKillsTab).size(), 20u);
    EXPECT_EQ(board->countReply(), 5);  // its own four, then this one
}

TEST_F(MenuScreensTest, LostPagesLetTheBoardAskAgainAndNeverBuildItTwice) {
    seedPlayers(45);
    RankingListLayer* board = openBoards();
    ASSERT_NE(board, nullptr);
    service->stop();
    // A length page that fails: the board may ask again.
    pageToTheEnd(board, RankingListLayer::kLenTab);
    EXPECT_FALSE(board->isRequestPending());
    EXPECT_EQ(board->rowsOf(RankingListLayer::kLenTab).size(), 20u);
    // A kills page that fails runs the first build's fallback: still one pair of tables.
    board->lenCallback(nullptr);
    pageToTheEnd(board, RankingListLayer::kKillsTab);
    EXPECT_FALSE(board->isRequestPending());
    int tables = 0;
    for (const auto& child : board->tableOf(RankingListLayer::kLenTab)->getParent()->getChildren())
        tables += dynamic_cast<MyTableView*>(child.get()) ? 1 : 0;
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(board->rowsOf(RankingListLayer::kKillsTab).size(), 20u);
}

// ---- activities

TEST_F(MenuScreensTest, ActivitiesAreMarkedReadClaimedOnceAndStopTheMarker) {
    seedActivity(11, 3, "Gold now", {"--promptly", "1", "--prop-type", "50"});
    seedActivity(12, 3, "Gold later", {"--promptly", "0", "--prop-type", "80"});
    seedActivity(13, 4, "Score race");
    seedActivity(21, 5, "Notice one");
    seedActivity(22, 5, "Notice two");
    seedActivity(31, 7, "Login gift");
    service->command({"activity-add", "--id", "41", "--type", "4", "--desc", "Over", "--start",
                      "2026-01-01 00:00:00", "--end", "2026-01-02 00:00:00"});
    frames(5 * 60);  // the menu's own check
    settle();
    EXPECT_TRUE(menu->isNoticeBlinking());

    ActivityLayer* screen = openActivities();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getActivities().size(), 3u);
    EXPECT_EQ(screen->getNotices().size(), 2u);
    for (int id : {11, 12, 13}) EXPECT_EQ(isGet(id), "0") << id;
    EXPECT_EQ(isGet(21), "");  // not looked at yet

    const std::string before = gold();
    MyTableView* table = screen->getActivityTable();
    auto button = [&table](int row) {
        auto* cell = dynamic_cast<ActivityCell*>(table->cellAtIndex(row));
        return cell ? cell->getButton() : nullptr;
    };
    ASSERT_NE(button(0), nullptr);
    tapNode(button(0));
    EXPECT_EQ(gold(), std::to_string(std::stoi(before) + 50));
    EXPECT_EQ(storedGold(), gold());
    EXPECT_EQ(isGet(11), "1");
    EXPECT_FALSE(button(0)->isEnabled());
    EXPECT_EQ(textOf(button(0)->getCaption()), Global::readXml(45));
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().goldNum, std::stoi(before) + 50);
    // A second tap on the same row, also straight through the callback, takes nothing.
    tapNode(button(0));
    screen->getRewardCallback(nullptr, nullptr, 0);
    EXPECT_EQ(gold(), std::to_string(std::stoi(before) + 50));

    tapNode(button(1));  // paid when the activity ends: recorded, no gold
    EXPECT_EQ(gold(), std::to_string(std::stoi(before) + 50));
    EXPECT_EQ(isGet(12), "1");
    settle();
    EXPECT_EQ(service->command({"prize-list", "--uid", UserInfo::getInstance()->uid}), "11\n12\n");

    tapNode(screen->getTab());
    EXPECT_EQ(screen->getCurrentTab(), ActivityLayer::kNoticeTab);
    EXPECT_EQ(isGet(21), "1");
    EXPECT_EQ(isGet(22), "1");

    pressBack();
    EXPECT_EQ(menu->getChildByTag(ActivityLayer::kTag), nullptr);
    EXPECT_TRUE(menusEnabled(true));
    EXPECT_FALSE(menu->isNoticeBlinking());  // everything listed was looked at
    frames(5 * 60);
    settle();
    EXPECT_FALSE(menu->isNoticeBlinking());

    // Opened again, the rewards show as taken.
    screen = openActivities();
    ASSERT_NE(screen, nullptr);
    table = screen->getActivityTable();
    EXPECT_FALSE(button(0)->isEnabled());
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_TRUE(button(2)->isEnabled());
}

TEST_F(MenuScreensTest, NoticesNotLookedAtKeepTheMarkerBlinking) {
    seedActivity(13, 4, "Score race");
    seedActivity(21, 5, "Notice one");
    frames(5 * 60);
    settle();
    ASSERT_TRUE(menu->isNoticeBlinking());
    ASSERT_NE(openActivities(), nullptr);
    pressBack();
    EXPECT_TRUE(menu->isNoticeBlinking());
    frames(5 * 60);
    settle();
    EXPECT_TRUE(menu->isNoticeBlinking());  // the notice is still unread
    EXPECT_EQ(isGet(13), "0");
    EXPECT_EQ(isGet(21), "");
}

TEST_F(MenuScreensTest, AClaimTheDatabaseRefusesShowsATipAndChangesNothing) {
    seedActivity(11, 3, "Gold now", {"--promptly", "1", "--prop-type", "50"});
    ActivityLayer* screen = openActivities();
    ASSERT_NE(screen, nullptr);
    const std::string before = gold();
    // Another connection holds the database's write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((writable / MySqlite::kDatabaseName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    ActivityCell* cell = dynamic_cast<ActivityCell*>(screen->getActivityTable()->cellAtIndex(0));
    tapNode(cell->getButton());
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(storedGold(), before);
    EXPECT_EQ(isGet(11), "0");
    EXPECT_TRUE(cell->getButton()->isEnabled());
    eng::Node* toast = menu->getChildByTag(1001);
    ASSERT_NE(toast, nullptr);
    ASSERT_FALSE(toast->getChildren().empty());
    EXPECT_EQ(textOf(toast->getChildren()[0].get()), Global::readXml(ActivityLayer::kSaveFailedCaption));
    settle();
    EXPECT_EQ(service->command({"prize-list", "--uid", UserInfo::getInstance()->uid}), "");

    tapNode(cell->getButton());  // the lock is gone: this one is taken
    EXPECT_EQ(gold(), std::to_string(std::stoi(before) + 50));
    EXPECT_EQ(isGet(11), "1");
}

}  // namespace
