// The whole flow through the headless game against the real game service on loopback: boot,
// visitor login, main menu, an endless battle ended by the border, the result panel with the
// records saved and mirrored, play again; and the same with the service gone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/support/GameRun.h"
#include "e2e/support/LocalDatabase.h"
#include "e2e/support/ServiceProcess.h"
#include "e2e/support/WorkFolderTest.h"
#include "e2e/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Replies from the real network arrive after a varying number of headless frames, so the
// script presses each control again and again over a long window, at points that hit nothing
// on the other screens: the visitor button's point also lies on the menu's endless button,
// the confirm and play-again points lie off the menu's PK button.
constexpr float kVisitorX = 650, kVisitorY = 241;   // login: visitor; menu: endless
constexpr float kWeixinX = 1270, kWeixinY = 241;    // login: WeChat
constexpr float kConfirmX = 1040, kConfirmY = 360;  // visitor dialog: confirm
constexpr float kTipOkX = 960, kTipOkY = 390;       // connection-failure tip: its button
constexpr float kAgainX = 1070, kAgainY = 296;      // result panel: play again

constexpr long kLoginFrom = 200;  // boot is over by then
constexpr long kLastFrame = 4200;
constexpr long kStep = 10;

class FrontFlowTest : public WorkFolderTest {
protected:
    FrontFlowTest() : WorkFolderTest("front_e2e_") {}

    // The script of the whole flow from `from` on: visitor login, into an endless battle,
    // steered up into the border with the arrow key, then "play again".
    static void scriptFlow(GameRun& game, long from) {
        for (long frame = from; frame < kLastFrame - 100; frame += 30) {
            game.tap(frame, kVisitorX, kVisitorY);
            game.tap(frame + 10, kConfirmX, kConfirmY);
            game.tap(frame + 20, kAgainX, kAgainY);
        }
        for (long frame = 100; frame < kLastFrame; frame += 60) {
            game.scriptLine(std::to_string(frame) + " key up down");
            game.scriptLine(std::to_string(frame + 50) + " key up up");
        }
    }

    // Checks the flow's dumps: menu, battle, result panel, a second battle. The frame of death.
    static long checkFlow(const GameRun& game) {
        const long menu = game.firstFrameOf("StartScene");
        EXPECT_GT(menu, 0) << game.log();
        const long battle = game.firstFrameOf("GameScene", menu);
        EXPECT_GT(battle, menu);
        long result = -1;
        for (long frame = battle; battle > 0 && frame <= game.lastFrame() && result < 0;
             frame += game.step()) {
            if (game.hasNode(frame, "ResultLayer")) result = frame;
        }
        EXPECT_GT(result, 0) << "no result panel";
        if (result < 0) return -1;
        const long loading = game.firstFrameOf("LoadingScene", result);
        EXPECT_GT(loading, result) << "play again did not leave the result panel";
        EXPECT_GT(game.firstFrameOf("GameScene", loading), loading) << "no second battle";
        return result;
    }
};

TEST_F(FrontFlowTest, VisitorPlaysAndTheRecordsReachTheService) {
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0) << readFile(work / "service.log");
    const fs::path writable = work / "writable";
    GameRun game((work / "run").string(), writable.string());
    scriptFlow(game, kLoginFrom);
    ASSERT_EQ(game.run(kLastFrame, kStep, service.hostPort()), 0) << game.log();
    EXPECT_EQ(game.sceneAt(kLoginFrom - 10), "LoginScene");
    checkFlow(game);

    // The first visitor login made the row; the battle's records are in it.
    const LocalDatabase::VisitorRow row = LocalDatabase::readVisitor(writable.string());
    ASSERT_TRUE(row.found);
    EXPECT_EQ(row.uid.size(), 31u);
    EXPECT_TRUE(std::regex_search(row.name, std::regex("[0-9]{8}$"))) << row.name;
    EXPECT_GE(row.len, 40);  // a snake starts four segments long
    EXPECT_GE(row.breakNum, 0);
    EXPECT_EQ(row.bestBreakNum, row.breakNum);
    EXPECT_EQ(row.bestBreakTime.size(), 10u);

    // The service holds the uploaded account with the same records.
    std::istringstream accounts(service.accountList());
    std::string line;
    bool mirrored = false;
    while (std::getline(accounts, line)) {
        std::istringstream fields(line);
        std::string id, uid, name;
        int len = 0, breakNum = 0;
        std::getline(fields, id, '\t');
        std::getline(fields, uid, '\t');
        std::getline(fields, name, '\t');
        fields >> len >> breakNum;
        if (uid == row.uid) {
            mirrored = true;
            EXPECT_EQ(name, row.name);
            // The last battle's upload may still be on its way when the run ends.
            EXPECT_GE(len, 40);
            EXPECT_LE(len, row.len);
        }
    }
    EXPECT_TRUE(mirrored) << service.accountList();
}

TEST_F(FrontFlowTest, WithoutTheServiceTheGameStillPlays) {
    ServiceProcess service(work.string());
    const std::string gone = service.hostPort();
    service.stop();
    const fs::path writable = work / "writable";
    GameRun game((work / "run").string(), writable.string());
    // The WeChat button first: its connectivity check fails and the tip says so; its button
    // closes it.
    constexpr long kTipUntil = 900;
    for (long frame = kLoginFrom; frame < kTipUntil - 100; frame += 60) game.tap(frame, kWeixinX, kWeixinY);
    for (long frame = kTipUntil - 80; frame < kTipUntil; frame += 20) game.tap(frame, kTipOkX, kTipOkY);
    scriptFlow(game, kTipUntil + 20);
    ASSERT_EQ(game.run(kLastFrame, kStep, gone), 0) << game.log();

    bool tipShown = false;
    for (long frame = kLoginFrom; frame < kTipUntil && !tipShown; frame += kStep) {
        tipShown = game.sceneAt(frame) == "LoginScene" && game.hasNode(frame, "TipLayer");
    }
    EXPECT_TRUE(tipShown);
    EXPECT_FALSE(game.hasNode(kTipUntil + 10, "TipLayer")) << "the tip's button closes it";
    const long result = checkFlow(game);
    const LocalDatabase::VisitorRow row = LocalDatabase::readVisitor(writable.string());
    ASSERT_TRUE(row.found);
    EXPECT_GE(row.len, 40);
    EXPECT_GT(result, 0);
}

TEST_F(FrontFlowTest, BackKeyOnTheBootScreenEndsTheGame) {
    GameRun game((work / "run").string(), (work / "writable").string());
    game.scriptLine("20 key escape down");
    game.scriptLine("21 key escape up");
    game.capture(10, "boot");
    // It ends long before the frames run out.
    ASSERT_EQ(game.run(2000, 500, ""), 0) << game.log();
    EXPECT_TRUE(fs::exists(game.capturePath("boot")));
    EXPECT_FALSE(fs::exists(work / "run" / "d500.json"));
}

}  // namespace
