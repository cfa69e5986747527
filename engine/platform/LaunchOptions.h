#pragma once
// The command line of the game: the engine's own options (window or headless run, frames,
// clock, script, captures, dumps, data places) and every other "--name value" pair for the game.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct LaunchOptions {
    struct FrameFile {
        long frame = 0;
        std::string path;
    };

    bool headless = false;
    bool help = false;            // --help: print the usage and exit 0
    long frames = -1;             // -1: run until the game ends
    std::optional<double> clock;  // Unix seconds the wall clock starts at
    double fps = 0;               // headless: at most this many frames a wall-clock second (0: no limit)
    std::string scriptPath;
    std::vector<FrameFile> captures;
    std::vector<FrameFile> dumps;
    std::string writablePath;  // "" = the user's data directory
    std::string assetsPath;    // "" = the folder "assets" beside the executable
    std::string settingsPath;  // "" = settings.json in the assets folder
    std::map<std::string, std::string> gameOptions;

    // Parses argv[1..]. On a malformed engine option returns nothing and puts the reason in
    // *error (the program then exits with usage text).
    static std::optional<LaunchOptions> parse(int argc, const char* const* argv, std::string* error);
};

}  // namespace eng
