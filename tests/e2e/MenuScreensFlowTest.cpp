// The headless game against the real game service, seeded with accounts, heads and activities
// through its operator commands: the visitor opens the leaderboards and the activity screen from
// the main menu, the dumps show the rows the service holds, the wheel pages a board, Escape
// closes each screen, and a reward taken reaches the service's prize history.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "e2e/support/GameRun.h"
#include "e2e/support/ServiceProcess.h"
#include "e2e/support/WorkFolderTest.h"

namespace {

namespace fs = std::filesystem;

constexpr long kMenuFrame = 500;  // login taps at 200 and 230, then the loading screen
constexpr long kBoardsAt = 520, kWheelAt = 640, kBoardsBackAt = 700;
constexpr long kActivitiesAt = 740, kTakeAt = 820, kNoticesAt = 880, kActivitiesBackAt = 940;
constexpr long kLastFrame = 1000;

// Every shown text of nodes of that class (and their children) in a dump's scene, in tree order.
void collectTexts(const rapidjson::Value& node, const std::string& cls, bool inside,
                  std::vector<std::string>& out) {
    if (!node.IsObject()) return;
    if (node.HasMember("visible") && node["visible"].IsBool() && !node["visible"].GetBool()) return;
    const bool here =
        inside || (node.HasMember("class") && node["class"].IsString() && cls == node["class"].GetString());
    if (here && node.HasMember("text") && node["text"].IsString()) out.push_back(node["text"].GetString());
    if (!node.HasMember("children") || !node["children"].IsArray()) return;
    for (const auto& child : node["children"].GetArray()) collectTexts(child, cls, here, out);
}

std::vector<std::string> textsIn(const GameRun& game, long frame, const std::string& cls) {
    std::vector<std::string> texts;
    rapidjson::Document dump = game.dump(frame);
    if (dump.IsObject() && dump.HasMember("scene")) collectTexts(dump["scene"], cls, false, texts);
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string visitorUid(const fs::path& writable) {
    std::string uid;
    sqlite3* db = nullptr;
    sqlite3_open_v2((writable / "snake.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select uid from t_user where id=1", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
        uid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return uid;
}

class MenuScreensFlowTest : public WorkFolderTest {
protected:
    MenuScreensFlowTest() : WorkFolderTest("menu_flow_") {}
};

TEST_F(MenuScreensFlowTest, BoardsAndActivitiesShowTheServicesRowsAndAClaimReachesIt) {
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0);
    for (int i = 0; i < 30; ++i) {
        const std::string uid = "flow_" + std::to_string(i);
        service.command({"account-add", "--uid", uid, "--name", "Racer " + std::to_string(i), "--len",
                         std::to_string(900 - i), "--break-num", std::to_string(i)});
    }
    {
        std::ofstream head(work / "head.png", std::ios::binary);
        std::ifstream picture(std::string(std::getenv("SNAKE_ASSETS")) + "/ui/defaulthead.png",
                              std::ios::binary);
        head << picture.rdbuf();
    }
    service.command({"head-add", "--uid", "flow_0", "--file", (work / "head.png").string()});
    const std::vector<std::string> running = {"--start", "2025-01-01 00:00:00", "--end",
                                              "2030-01-01 00:00:00"};
    auto addActivity = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "activity-add");
        args.insert(args.end(), running.begin(), running.end());
        service.command(args);
    };
    addActivity(
        {"--id", "7", "--type", "3", "--desc", "Fifty gold now", "--promptly", "1", "--prop-type", "50"});
    addActivity({"--id", "8", "--type", "4", "--desc", "Score week"});
    addActivity({"--id", "9", "--type", "5", "--desc", "Maintenance on Tuesday"});

    const fs::path writable = work / "writable";
    GameRun game((work / "run").string(), writable.string());
    game.tap(200, 650, 241);   // visitor
    game.tap(230, 1040, 360);  // confirm
    game.tap(kBoardsAt, 250, 133);
    game.scriptLine(std::to_string(kWheelAt) + " wheel 0 -40 960 500");       // to the end and past it
    game.scriptLine(std::to_string(kWheelAt + 30) + " wheel 0 -40 960 500");  // down the next page
    game.scriptLine(std::to_string(kBoardsBackAt) + " key back down");
    game.scriptLine(std::to_string(kBoardsBackAt + 2) + " key back up");
    game.tap(kActivitiesAt, 1820, 620);
    game.tap(kTakeAt, 1555, 812);      // the first activity's button
    game.tap(kNoticesAt, 1100, 1000);  // the notice half of the tab
    game.scriptLine(std::to_string(kActivitiesBackAt) + " key escape down");
    game.scriptLine(std::to_string(kActivitiesBackAt + 2) + " key escape up");
    game.capture(630, "boards");
    game.capture(870, "activities");
    ASSERT_EQ(game.run(kLastFrame, 10, service.hostPort()), 0) << game.log();
    ASSERT_EQ(game.sceneAt(kMenuFrame), "StartScene") << game.log();

    // The first page of the length board as the service ranks it, with the visitor's own place.
    std::vector<std::string> rows = textsIn(game, 630, "RankingListCell");
    EXPECT_TRUE(contains(rows, "Racer 0")) << game.log();
    EXPECT_TRUE(contains(rows, "900"));
    EXPECT_TRUE(contains(rows, "4"));  // the fourth place in digits
    EXPECT_FALSE(contains(rows, "Racer 29"));
    // The wheel pulled the board past its end: the next page came and the last rows are in sight.
    rows = textsIn(game, 690, "RankingListCell");
    EXPECT_TRUE(contains(rows, "Racer 29")) << game.log();
    EXPECT_TRUE(contains(textsIn(game, 690, "RankingListLayer"), "31"));         // the visitor, last of 31
    EXPECT_TRUE(textsIn(game, kBoardsBackAt + 40, "RankingListLayer").empty());  // Escape closed it
    EXPECT_FALSE(game.hasNode(kBoardsBackAt + 40, "RankingListLayer"));

    // The activity tab holds the service's running activities; the notice waits in its tab.
    std::vector<std::string> activities = textsIn(game, 810, "ActivityCell");
    EXPECT_TRUE(contains(activities, "Fifty gold now")) << game.log();
    EXPECT_TRUE(contains(activities, "Score week"));
    EXPECT_TRUE(contains(textsIn(game, 910, "ActivityCell"), "Maintenance on Tuesday"));
    EXPECT_FALSE(game.hasNode(kActivitiesBackAt + 40, "ActivityLayer"));

    // The reward was taken: recorded at the service.
    const std::string uid = visitorUid(writable);
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(service.command({"prize-list", "--uid", uid}), "7\n") << game.log();
}

}  // namespace
