// `snake --headless --start battle`: the visitor enters an endless battle, steers up into the
// border and dies; the dumps show the player alive, then gone, and its body lying as food.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/support/TextFile.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(BattleEndToEnd, PlayerSteeredIntoTheBorderDiesAndLeavesFood) {
    const char* build = std::getenv("SNAKE_BUILD");
    const char* assets = std::getenv("SNAKE_ASSETS");
    ASSERT_TRUE(build && assets);
    if (!fs::exists(fs::path(assets) / "game.plist"))
        GTEST_SKIP() << "needs the generated assets in SNAKE_ASSETS";
    const TempDir temp("battle_e2e");  // removed however the test ends
    const fs::path dir = temp.path();
    fs::create_directories(dir / "writable");

    // Hold the joystick straight up once the HUD has handed it the player (after 0.2 s).
    std::ofstream(dir / "steer.txt") << "5 down 1 210 210\n20 move 1 210 330\n";
    const int lastFrame = 1500, step = 5;
    std::string command = std::string(build) +
                          "/snake --headless --start battle --clock 1767225600 --frames " +
                          std::to_string(lastFrame) + " --assets " + assets + " --writable " +
                          (dir / "writable").string() + " --script " + (dir / "steer.txt").string();
    for (int f = step; f < lastFrame; f += step)
        command +=
            " --dump " + std::to_string(f) + ":" + (dir / ("d" + std::to_string(f) + ".json")).string();
    command += " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir / "log.txt");

    bool sawAlive = false, sawGone = false;
    int beansAtStart = 0;
    for (int f = step; f < lastFrame && !sawGone; f += step) {
        rapidjson::Document dump;
        dump.Parse(readFile(dir / ("d" + std::to_string(f) + ".json")).c_str());
        ASSERT_FALSE(dump.HasParseError()) << "frame " << f;
        ASSERT_TRUE(dump.HasMember("game") && dump["game"].IsObject()) << "frame " << f;
        const auto& game = dump["game"];
        EXPECT_EQ(game["playMode"].GetInt(), 1);
        // A dead AI snake leaves the list at once; its replacement comes on the next tick.
        EXPECT_GE(game["ai"].Size(), 19u);
        EXPECT_LE(game["ai"].Size(), 20u);
        if (game["player"].IsObject()) {
            const auto& player = game["player"];
            if (player["status"].GetInt() == 0) sawAlive = true;
            if (f == step) {
                EXPECT_EQ(player["length"].GetInt(), 4);
                EXPECT_TRUE(player["invincible"].GetBool());
                for (const auto& n : game["beansPerArea"].GetArray()) beansAtStart += n.GetInt();
            }
        } else {
            sawGone = true;
            EXPECT_GT(game["deadBodyFood"].GetInt(), 0) << "frame " << f;
            EXPECT_EQ(game["hud"]["rank"].Size(), game["ai"].Size());  // no row for the dead player
        }
    }
    EXPECT_TRUE(sawAlive);
    EXPECT_TRUE(sawGone);
    EXPECT_GE(beansAtStart, 370);  // 375 laid out at 0.02 s, a few eaten by the first dump
    EXPECT_LE(beansAtStart, 375);
}

}  // namespace
