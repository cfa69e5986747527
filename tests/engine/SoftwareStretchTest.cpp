// A small slice far inside a large sheet, stretched over the whole screen on the software
// renderer of headless runs: SDL 2.26's geometry path crashed on exactly this (the battle's
// backdrop frame), so upright quads there go as scaled copies.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/NineSliceSprite.h"

namespace {

constexpr uint32_t kGreen = 0xff00ff00u;  // opaque green, RGBA32 read as a little-endian word
const eng::Rect kSlice(1170, 412, 32, 32);

// An all-green 2048x756 sheet and a black 1920x1080 screen drawn by SDL's software renderer.
class SoftwareStretch : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 2048, 756, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(sheet.get(), nullptr, kGreen);
        texture = eng::Texture2D::createWithSurface(std::move(sheet));
        ASSERT_TRUE(texture);
        screen.reset(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
        sdl.reset(SDL_CreateSoftwareRenderer(screen.get()));
    }

    // Runs draw on a cleared screen, then flushes it.
    template <class Draw>
    void render(Draw draw) {
        eng::Renderer renderer(sdl.get(), 1920, 1080);
        renderer.clear(eng::Color4B::BLACK);
        draw(renderer);
        SDL_RenderFlush(sdl.get());
    }

    uint32_t pixel(int x, int y) const {
        return static_cast<uint32_t*>(screen->pixels)[y * (screen->pitch / 4) + x];
    }

    eng::RefPtr<eng::Texture2D> texture;
    eng::SurfacePtr screen;
    eng::RendererPtr sdl;
};

TEST_F(SoftwareStretch, SmallSliceOverTheWholeScreenDraws) {
    render([&](eng::Renderer& renderer) {
        for (bool flip : {false, true}) {
            renderer.drawQuad(texture.get(), kSlice, eng::Transform::IDENTITY, eng::Rect(32, 32, 1856, 1016),
                              eng::Color4B::WHITE, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, flip, flip);
        }
    });
    EXPECT_EQ(pixel(960, 540), kGreen);
    EXPECT_EQ(pixel(10, 10), 0xff000000u);  // outside the quad
}

// A turned picture cannot go as a copy; a small slice magnified to window size must still draw.
TEST_F(SoftwareStretch, TurnedSmallSliceMagnifiedDraws) {
    render([&](eng::Renderer& renderer) {
        for (float degrees : {30.0f, 135.0f, 271.0f}) {
            eng::Transform world = eng::Transform::rotationClockwise(degrees);
            world.tx = 960;
            world.ty = 540;
            renderer.drawQuad(texture.get(), kSlice, world, eng::Rect(-900, -500, 1800, 1000),
                              eng::Color4B::WHITE, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, false, false);
        }
    });
    EXPECT_EQ(pixel(960, 540), kGreen);
}

}  // namespace

// Pieces that meet at a fractional place (the columns of a stretched box) leave no gap between
// them on screen.
TEST_F(SoftwareStretch, PiecesMeetingBetweenPixelsLeaveNoGap) {
    render([&](eng::Renderer& renderer) {
        const float edges[] = {100.0f, 123.6f, 1059.4f, 1100.0f};
        for (int i = 0; i < 3; ++i) {
            renderer.drawQuad(texture.get(), kSlice, eng::Transform::IDENTITY,
                              eng::Rect(edges[i], 100, edges[i + 1] - edges[i], 50), eng::Color4B::WHITE,
                              eng::BlendFunc::ALPHA_NON_PREMULTIPLIED, false, false);
        }
    });
    for (int x = 101; x < 1099; ++x) ASSERT_EQ(pixel(x, 1080 - 125), kGreen) << "gap at x " << x;
}

// A box popping open (scale 0.1 to 1 with overshoot, as dialogs and the result panel do): in
// no frame does a crack of the background show between its nine pieces. The frame sits inside
// a larger sheet with transparent neighbours, like every frame of the game's sheets.
TEST_F(SoftwareStretch, ANineSliceBoxScalingShowsNoCrackInAnyFrame) {
    constexpr uint32_t kRed = 0xff0000ffu;
    eng::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(sheet.get(), nullptr, 0);
    SDL_Rect opaque{101, 57, 60, 60};
    SDL_FillRect(sheet.get(), &opaque, kRed);
    auto frame = eng::SpriteFrame::create(eng::Texture2D::createWithSurface(std::move(sheet)),
                                          eng::Rect(101, 57, 60, 60), "box.png");
    auto box = eng::NineSliceSprite::createWithSpriteFrame(frame.get());
    ASSERT_TRUE(box);
    box->setContentSize(eng::Size(820, 400));
    int cracked = 0;
    for (int step = 0; step <= 46; ++step) {
        // The back-out easing's curve: from 0.1 past 1 and back.
        const float t = step / 46.0f, u = t - 1, eased = u * u * ((1.70158f + 1) * u + 1.70158f) + 1;
        const float scale = 0.1f + 0.9f * eased;
        const eng::Transform world = eng::Transform::translation(960.3f, 540.7f) *
                                     eng::Transform::scale(scale, scale) * eng::Transform::translation(-410, -200);
        render([&](eng::Renderer& renderer) { box->draw(renderer, world); });
        // Every pixel whose centre lies a pixel inside the box's outline must be the box's.
        const eng::Vec2 low = world.apply({0, 0}), high = world.apply({820, 400});
        int holes = 0;
        for (int y = static_cast<int>(std::ceil(1080 - high.y + 1)); y < 1080 - low.y - 1; ++y)
            for (int x = static_cast<int>(std::ceil(low.x + 1)); x < high.x - 1; ++x)
                if (pixel(x, y) != kRed) ++holes;
        if (holes > 0) ++cracked;
        EXPECT_EQ(holes, 0) << "scale " << scale;
    }
    EXPECT_EQ(cracked, 0);
}
