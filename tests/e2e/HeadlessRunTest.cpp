/*
 * Starts the game binary through the shell and judges it from outside, by its exit status and the
 * files it leaves in a temporary folder. One test plays the same scripted input twice and compares
 * the captures and the scene dump byte for byte, then checks the first run's files for size and
 * shape. The other feeds in bad command lines and expects the usage text.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../engine/TempDir.h"

// Runs build/snake as a process, as the README and the scripts do.

namespace {

// Without SNAKE_BUILD the binary is looked up in the current directory.
std::string buildDir() {
    const char* dir = std::getenv("SNAKE_BUILD");
    return dir ? dir : ".";
}

std::string assetsDir() {
    const char* dir = std::getenv("SNAKE_ASSETS");
    return dir ? dir : buildDir() + "/assets";
}

// Exit status of `snake ARGS` (stdout and stderr go to log).
int runSnake(const std::string& args, const std::string& log) {
    // The shell splits this string, so paths and arguments must hold no spaces.
    std::string command = buildDir() + "/snake --assets " + assetsDir() + " " + args + " >" + log + " 2>&1";
    int status = std::system(command.c_str());
    // A run killed by a signal has no exit code; -1 keeps it apart from 0 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(HeadlessRun, SameInputsGiveByteIdenticalCapturesAndDumps) {
    TempDir dir;
    dir.write(
        "input.txt",
        "10 down 0 960 540\n20 move 0 1000 500\n30 up 0 1000 500\n40 key space down\n41 key space up\n");
    std::string outputs[2][3];
    for (int run = 0; run < 2; ++run) {
        std::string tag = std::to_string(run);
        std::string args =
            "--headless --frames 120 --clock 1767225600 --writable " + dir.file("w" + tag) + " --script " +
            dir.file("input.txt") + " --capture 60:" + dir.file("a" + tag + ".png") +
            " --capture 119:" + dir.file("b" + tag + ".png") + " --dump 60:" + dir.file("a" + tag + ".json");
        ASSERT_EQ(runSnake(args, dir.file("log" + tag)), 0) << slurp(dir.file("log" + tag));
        outputs[run][0] = slurp(dir.file("a" + tag + ".png"));
        outputs[run][1] = slurp(dir.file("b" + tag + ".png"));
        outputs[run][2] = slurp(dir.file("a" + tag + ".json"));
    }
    for (int i = 0; i < 3; ++i) {
        // Two missing files would compare equal, so emptiness is ruled out first.
        ASSERT_FALSE(outputs[0][i].empty()) << i;
        EXPECT_TRUE(outputs[0][i] == outputs[1][i]) << "output " << i << " differs between runs";
    }
    // A 1920 x 1080 PNG: the signature, then the IHDR width and height (big-endian).
    const std::string& png = outputs[0][0];
    // The height ends at byte 23, the last one read below.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The casts stop sign extension: 1920 is 00 00 07 80, and 0x80 as a signed char would turn the
    // result negative.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);

    rapidjson::Document dump;
    ASSERT_FALSE(dump.Parse(outputs[0][2].c_str()).HasParseError());
    EXPECT_EQ(dump["frame"].GetInt(), 60);
    ASSERT_TRUE(dump["scene"].IsObject());
    EXPECT_TRUE(dump["scene"].HasMember("class"));
    EXPECT_TRUE(dump.HasMember("game"));
}

TEST(HeadlessRun, MalformedCommandLineExitsWithUsage) {
    TempDir dir;
    for (const char* args : {"--headless --frames ten", "--headless --capture 60", "--headless stray"}) {
        EXPECT_EQ(runSnake(args, dir.file("log")), 2) << args;
        EXPECT_NE(slurp(dir.file("log")).find("usage: snake"), std::string::npos) << args;
    }
}
