/*
 * Checks a scroll view's clipping by reading pixels, and its offset and visibility rules through a
 * scene. The first test draws straight into a memory surface without the director; the second runs
 * a scene on the shared director, feeds it touches and shuts it down at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

namespace {

using eng::RefPtr;
using eng::ScrollView;
using eng::Size;
using eng::Vec2;

TEST(ScrollView, DrawsOnlyInsideTheView) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // This inner scope ends the renderer wrapper and the view before the SDL renderer beneath
        // them is destroyed.
        eng::Renderer renderer(sdl, 200, 100, Size(200, 100));
        RefPtr<ScrollView> view = ScrollView::create(
            Size(100, 50), eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 400, 400));
        view->setPosition(50, 25);
        // With the view at (50, 25) the content spans x -100 to 300 and y -125 to 275, more than
        // the whole surface, so a pixel that is not red was clipped.
        view->setContentOffset(Vec2(-150, -150));
        renderer.clear(eng::Color4B::BLACK);
        view->visit(renderer, eng::Transform::IDENTITY);
        // SDL may queue draw commands; the flush makes them reach the surface before its pixels
        // are read.
        SDL_RenderFlush(sdl);
        auto red = [&](int x, int yUp) {
            // Surface rows run from the top while yUp counts from the bottom: yUp 26 is row 73.
            // RGBA32 puts red in the first byte.
            const uint8_t* p = static_cast<uint8_t*>(surface->pixels) + (99 - yUp) * surface->pitch + x * 4;
            return p[0] == 255 && p[1] == 0;
        };
        EXPECT_TRUE(red(51, 26));
        EXPECT_TRUE(red(148, 73));
        EXPECT_FALSE(red(49, 30));   // left of the view
        EXPECT_FALSE(red(100, 76));  // above it
        EXPECT_FALSE(red(160, 90));
        EXPECT_FALSE(SDL_RenderIsClipEnabled(sdl));  // the clip is undone afterwards
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

TEST(ScrollView, GivenContainerMovedByHandWithTouchOff) {
    auto scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    // Three 1720 px pages side by side behind a 1660 px window, turned by the owner, not by drags.
    auto pages = eng::Node::create();
    pages->setContentSize(Size(5160, 733));
    RefPtr<ScrollView> view = ScrollView::create(Size(1660, 733), pages);
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setTouchEnabled(false);
    scene->addChild(view);
    EXPECT_EQ(view->getContainer(), pages.get());
    EXPECT_EQ(view->getContainerSize(), Size(5160, 733));
    EXPECT_EQ(view->minContainerOffset(), Vec2(1660 - 5160, 0));

    auto page3 = eng::Node::create();
    page3->setContentSize(Size(1720, 733));
    page3->setPosition(3440, 0);
    pages->addChild(page3);
    // The page starts at 3440, beyond the 1660 px window. Moving the container by -3440 brings it
    // to 0..1720, and the offset follows because it is the container's own position.
    EXPECT_FALSE(view->isNodeVisible(page3.get()));
    pages->setPositionX(-3440);
    EXPECT_TRUE(view->isNodeVisible(page3.get()));
    EXPECT_EQ(view->getContentOffset(), Vec2(-3440, 0));

    auto* input = eng::Director::getInstance()->getEventDispatcher();
    input->handleTouchBegan(1, Vec2(800, 300));
    input->handleTouchMoved(1, Vec2(300, 300));
    input->handleTouchEnded(1, Vec2(300, 300));
    // A frame after the 500 px drag gives any leftover scrolling a chance to show.
    eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(view->getContentOffset(), Vec2(-3440, 0));
    eng::Director::getInstance()->shutdown();
}

}  // namespace
