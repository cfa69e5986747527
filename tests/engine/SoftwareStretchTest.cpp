// A small slice far inside a large sheet, stretched over the whole screen on the software
// renderer of headless runs: SDL 2.26's geometry path crashed on exactly this (the battle's
// backdrop frame), so upright quads there go as scaled copies.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {

TEST(SoftwareStretch, SmallSliceOverTheWholeScreenDraws) {
    eng::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 2048, 756, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(sheet.get(), nullptr, 0xff00ff00);  // opaque green, RGBA32 read as a little-endian word
    auto texture = eng::Texture2D::createWithSurface(std::move(sheet));
    ASSERT_TRUE(texture);
    eng::SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    eng::RendererPtr sdl(SDL_CreateSoftwareRenderer(screen.get()));
    {
        eng::Renderer renderer(sdl.get(), 1920, 1080);
        renderer.clear(eng::Color4B::BLACK);
        for (bool flip : {false, true}) {
            renderer.drawQuad(texture.get(), eng::Rect(1170, 412, 32, 32), eng::Transform::IDENTITY,
                              eng::Rect(32, 32, 1856, 1016), eng::Color4B::WHITE,
                              eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, flip, flip);
        }
        SDL_RenderFlush(sdl.get());
    }
    auto pixel = [&](int x, int y) {
        return static_cast<uint32_t*>(screen->pixels)[y * (screen->pitch / 4) + x];
    };
    EXPECT_EQ(pixel(960, 540), 0xff00ff00u);
    EXPECT_EQ(pixel(10, 10), 0xff000000u);  // outside the quad
}

}  // namespace

namespace {

// A turned picture cannot go as a copy; a small slice magnified to window size must still draw.
TEST(SoftwareStretch, TurnedSmallSliceMagnifiedDraws) {
    eng::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 2048, 756, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(sheet.get(), nullptr, 0xff00ff00);
    auto texture = eng::Texture2D::createWithSurface(std::move(sheet));
    ASSERT_TRUE(texture);
    eng::SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    eng::RendererPtr sdl(SDL_CreateSoftwareRenderer(screen.get()));
    {
        eng::Renderer renderer(sdl.get(), 1920, 1080);
        renderer.clear(eng::Color4B::BLACK);
        for (float degrees : {30.0f, 135.0f, 271.0f}) {
            eng::Transform world = eng::Transform::rotationClockwise(degrees);
            world.tx = 960;
            world.ty = 540;
            renderer.drawQuad(texture.get(), eng::Rect(1170, 412, 32, 32), world, eng::Rect(-900, -500, 1800, 1000),
                              eng::Color4B::WHITE, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, false, false);
        }
        SDL_RenderFlush(sdl.get());
    }
    EXPECT_EQ(static_cast<uint32_t*>(screen->pixels)[540 * (screen->pitch / 4) + 960], 0xff00ff00u);
}

}  // namespace
