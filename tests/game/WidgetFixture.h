#pragma once
// A running scene for the widgets, sprite frames and the digit atlas made at run time, and the
// game's fonts from the built assets.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../engine/ImageFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/widgettest-XXXXXX";
        dir = mkdtemp(pattern);
        dir += '/';
        std::filesystem::create_directories(dir + "number");
        // Ten 18 x 27 glyphs, "0" first.
        writeTestPng(dir + "number/57.png", 180, 27, [](int, int) { return 0xffffffffu; });
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.addSearchPath(dir);
        if (const char* assets = std::getenv("SNAKE_ASSETS")) files.addSearchPath(std::string(assets) + "/");
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        eng::Director::getInstance()->shutdown();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A blank sprite frame of that size under name.
    static void addFrame(const std::string& name, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        auto texture = eng::Texture2D::createWithSurface(eng::SurfacePtr(surface));
        eng::SpriteFrameCache::getInstance().addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, name), name);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    std::string dir;
    eng::RefPtr<eng::Scene> scene;
};
