#pragma once
// Once per process, before the first headless battle: a fixed clock and no service (so runs
// repeat exactly), the generated assets with the game sheet, and a writable folder holding a
// fresh copy of the game database, removed when the process ends. Shared by the battle tests and
// the world benchmark.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Clock.h"
#include "game/profile/MySqlite.h"
#include "game/world/GameScene.h"
#include "tests/engine/TempDir.h"

// writableFolder: the start of the folder's name in the system's temporary directory.
inline void prepareBattleProcess(const std::string& writableFolder) {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Clock::useFixedClock(1767225600.0);
    GameScene::setAskService(false);
    const char* assets = std::getenv("SNAKE_ASSETS");
    auto& files = eng::FileUtils::getInstance();
    // Without SNAKE_ASSETS: the build's assets, beside the program's folder (build/bench, build/tests).
    std::error_code ignored;
    auto besideProgram =
        std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "assets";
    files.addSearchPath(assets ? assets : besideProgram.string());
    // Every test runs as a process of its own: the folder goes when the process ends.
    static TempDir writable(writableFolder);
    files.setWritablePath(writable.path());
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("game.plist");
    MySqlite::getInstance()->copyData(MySqlite::kDatabaseName);
}
