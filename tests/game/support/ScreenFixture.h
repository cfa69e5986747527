#pragma once
// A headless stage for the screen tests: assets found, a fresh writable directory holding the
// shipped database, the settings, and frames run on the Director without a window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/common/GameSettings.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        writable = std::filesystem::temp_directory_path() / ("screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setWritablePath(writable.string());
        if (const char* assets = std::getenv("SNAKE_ASSETS")) files.addSearchPath(assets);
        GameSettings::setJson(
            "{\"desKey\":\"12345678\",\"scrambleKey\":\"0123456789abcdef0123456789abcdef\","
            "\"serviceHost\":\"127.0.0.1\",\"servicePort\":1}");
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("game.plist");
        MySqlite::getInstance()->copyData(MySqlite::kDatabaseName);
    }
    void TearDown() override { std::filesystem::remove_all(writable); }

    template <class T>
    T* show(eng::RefPtr<T> scene) {
        eng::Director::getInstance()->runWithScene(scene);
        frames(1);
        return scene.get();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // A finger down and up at point, a frame apart.
    void tap(eng::Vec2 point) {
        eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
        events->handleTouchBegan(7, point);
        frames(1);
        events->handleTouchEnded(7, point);
        frames(1);
    }
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }

    // A visitor account in the database and the profile.
    void loginVisitor() {
        MySqlite* db = MySqlite::getInstance();
        db->openSqlite();
        UserInfo::getInstance()->readVisitorUserData("visitor");
        db->closeSqlite();
    }

    std::filesystem::path writable;
};
