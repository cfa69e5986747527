/*
 * Checks the two text inputs that steer a run: command-line options and input scripts. Options are
 * parsed into one structure, in which options the engine does not know are collected by name for
 * the game, and a malformed line yields no result but an error text. Scripts are more lenient: a
 * bad line is logged and skipped while the rest still becomes events. Those events are sorted by
 * frame and then taken out step by step as the frame number rises.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/LaunchOptions.h"

using namespace eng;

namespace {
// Puts a program name in front, as a real argument list has one in first place. The list is taken
// by value, so the caller's own list stays as it was.
std::optional<LaunchOptions> parseArgs(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "snake");
    return LaunchOptions::parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(LaunchOptionsParse, EngineOptionsAndGameOptions) {
    auto o = parseArgs({"--headless",     "--frames",      "120",       "--clock",       "1700000000.5",
                        "--capture",      "60:/tmp/a.png", "--capture", "90:/tmp/b.png", "--dump",
                        "60:/tmp/a.json", "--writable",    "/tmp/w",    "--assets",      "/tmp/as",
                        "--settings",     "/tmp/s.json",   "--script",  "in.txt",        "--start",
                        "menu",           "--quick",       "--fps",     "60"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_DOUBLE_EQ(*o->clock, 1700000000.5);
    ASSERT_EQ(o->captures.size(), 2u);
    EXPECT_EQ(o->captures[1].frame, 90);
    EXPECT_EQ(o->captures[1].path, "/tmp/b.png");
    ASSERT_EQ(o->dumps.size(), 1u);
    EXPECT_EQ(o->dumps[0].path, "/tmp/a.json");
    EXPECT_EQ(o->writablePath, "/tmp/w");
    EXPECT_EQ(o->assetsPath, "/tmp/as");
    EXPECT_EQ(o->settingsPath, "/tmp/s.json");
    EXPECT_EQ(o->scriptPath, "in.txt");
    EXPECT_EQ(o->gameOptions.at("--start"), "menu");
    // The next argument is another option, so "--quick" gets an empty value, whereas "--start"
    // took "menu" as its own.
    EXPECT_EQ(o->gameOptions.at("--quick"), "");
    EXPECT_DOUBLE_EQ(o->fps, 60.0);

    auto plain = parseArgs({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->headless);
    EXPECT_EQ(plain->frames, -1);
    EXPECT_FALSE(plain->clock);
}

TEST(LaunchOptionsParse, MalformedEngineOptionsAreRefused) {
    // Covers a missing value, text where a number belongs, a negative frame count, a frame without
    // a path and a path without a valid frame, a rate of zero, and a word that follows no option.
    std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-3"},
        {"--capture", "60"},
        {"--capture", "x:/a.png"},
        {"--dump", "5:"},
        {"--clock", "soon"},
        {"--fps", "0"},
        {"--fps", "fast"},
        {"--assets"},
        {"stray"},
    };
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseArgs(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(InputScriptParse, EventsSortedByFrameBadLinesSkipped) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    InputScript script = InputScript::parse(
        "# steer then speed up\n"
        "10 down 0 300.5 200\n"
        "12 move 0 320 210\n"
        "5 key Space down\n"
        "\n"
        "12 up 0 320 210\n"
        "20 background\n"
        "21 foreground\n"
        "22 key up sideways\n"
        "23 jump 1 2\n"
        "24 down 1 2\n",
        "test");
    setLogSink({});
    // The unknown key direction, the unknown command and the "down" with a number missing are
    // logged. The comment and the blank line are not.
    EXPECT_EQ(lines.size(), 3u);
    using Kind = InputScript::Event::Kind;
    const auto& events = script.getEvents();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, Kind::KEY_DOWN);
    EXPECT_EQ(events[0].keyName, "space");
    EXPECT_EQ(events[1].kind, Kind::TOUCH_DOWN);
    EXPECT_FLOAT_EQ(events[1].x, 300.5f);

    EXPECT_EQ(script.takeEventsForFrame(4).size(), 0u);
    // Taking events removes them and includes earlier frames not yet taken, so a skipped frame
    // loses nothing. The call for frame 30 below likewise gets those of 20 and 21.
    EXPECT_EQ(script.takeEventsForFrame(10).size(), 2u);  // frame 5 and 10
    auto at12 = script.takeEventsForFrame(12);
    ASSERT_EQ(at12.size(), 2u);
    EXPECT_EQ(at12[0].kind, Kind::TOUCH_MOVE);  // file order within a frame
    EXPECT_EQ(at12[1].kind, Kind::TOUCH_UP);
    EXPECT_EQ(script.takeEventsForFrame(30).size(), 2u);
}

TEST(InputScriptParse, ADroppedFileKeepsTheRestOfTheLineAsItsPath) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    InputScript script = InputScript::parse(
        "30 drop /tmp/my pictures/head #1.png  \r\n"
        "31 drop\n",
        "test");
    setLogSink({});
    EXPECT_EQ(lines.size(), 1u);  // a drop without a path is no event
    ASSERT_EQ(script.getEvents().size(), 1u);
    EXPECT_EQ(script.getEvents()[0].kind, InputScript::Event::Kind::DROP);
    // Spaces and a "#" inside the path are kept. Only the blanks and the carriage return at the
    // end of the line are dropped.
    EXPECT_EQ(script.getEvents()[0].path, "/tmp/my pictures/head #1.png");
}
