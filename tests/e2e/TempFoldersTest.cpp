// The battle tests run as processes of their own, many per test run: each must take away the
// temporary folders it made, or every run leaves hundreds behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolders, BattleTestsLeaveNothingInTheTemporaryDirectory) {
    const char* build = std::getenv("SNAKE_BUILD");
    ASSERT_NE(build, nullptr);
    const TempDir scratch("tmpdir_check");
    const std::string log = scratch.path() + "../tmpdir_check.log";
    // Battle tests in process (one fixture's tests in one process) and the headless battle.
    const std::vector<std::string> runs = {
        std::string(build) + "/tests/game_tests --gtest_filter='SnakeMove.*:Collisions.*'",
        std::string(build) + "/tests/e2e_tests --gtest_filter='BattleEndToEnd.*:PkEndToEnd.*'",
    };
    for (const std::string& run : runs) {
        const std::string command = "TMPDIR='" + scratch.path() + "' " + run + " > '" + log + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << run;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            left.push_back(entry.path().filename());
        EXPECT_TRUE(left.empty()) << run << " left " << left.size() << " entries, the first "
                                  << (left.empty() ? "" : left[0]);
    }
    fs::remove(log);
}

}  // namespace
