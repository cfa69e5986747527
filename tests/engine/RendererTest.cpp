/*
 * Draws into small in-memory surfaces through SDL's software renderer and reads single pixels
 * back, so geometry, blending, texel choice and the reuse of textures are checked without a
 * window. The fixture owns the surface, the SDL renderer on top of it and the engine's Renderer on
 * top of that. Most tests clear, draw one quad and compare a pixel in output coordinates, which
 * are twice the design units and run downwards. The sampling test builds its own SDL renderer, and
 * the last test adds a second one beside the fixture's.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

// A software renderer on a small RGBA surface showing a 40 x 20 design area at 2x.
class RendererTest : public ::testing::Test {
protected:
    // Built from the bottom up, as each object works on the one before it: 80 x 40 output pixels
    // for 40 x 20 design units.
    void SetUp() override {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 80, 40, 32, SDL_PIXELFORMAT_RGBA32));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(sdl);
        renderer = std::make_unique<Renderer>(sdl.get(), 80, 40, Size(40, 20));
    }
    // The Renderer goes before the SDL renderer it was built on; the members then die in reverse
    // order, sdl before the surface it draws into.
    void TearDown() override { renderer.reset(); }
    // Takes output coordinates with y down. SDL may queue draw commands, so they are flushed
    // before the memory is read. The pitch is in bytes, hence the division by 4 to step over whole
    // rows of pixels.
    uint32_t pixel(int x, int y) {
        SDL_RenderFlush(sdl.get());
        return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    static RefPtr<Texture2D> solid(uint32_t rgba, int w = 4, int h = 4) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, rgba);
        return Texture2D::createWithSurface(std::move(s));
    }

    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<Renderer> renderer;
};

// RGBA32 means the bytes R, G, B, A in memory, so on a little-endian machine the word reads
// 0xAABBGGRR and red is the low byte.
constexpr uint32_t kBlack = 0xff000000, kRed = 0xff0000ff, kWhite = 0xffffffff;

}  // namespace

TEST_F(RendererTest, DesignSpaceIsYUpAndStretched) {
    renderer->clear(Color4B::BLACK);
    auto white = solid(kWhite);
    // The bottom-left 10 x 5 design pixels: output x 0..20, y 30..40.
    renderer->drawQuad(white.get(), Rect(0, 0, 4, 4), Transform::IDENTITY, Rect(0, 0, 10, 5), Color4B::WHITE,
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Inside the quad, then above it at the same x, then to its right at the same y. Without the y
    // flip the first two would swap.
    EXPECT_EQ(pixel(5, 35), kWhite);
    EXPECT_EQ(pixel(5, 5), kBlack);
    EXPECT_EQ(pixel(25, 35), kBlack);
    EXPECT_EQ(renderer->getDrawCallCount(), 1);
    // Wholly off the design area: never reaches SDL.
    renderer->drawQuad(white.get(), Rect(0, 0, 4, 4), Transform::translation(45, 0), Rect(0, 0, 10, 5),
                       Color4B::WHITE, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(renderer->getDrawCallCount(), 1);
}

TEST_F(RendererTest, ColourOpacityAndBlendModes) {
    auto white = solid(kWhite);
    // Design (20, 10) is the centre, and the quad reaches 5 units each way: output x 30..50, y
    // 10..30. The pixel read at (40, 20) is well away from its edges.
    Transform at = Transform::translation(20, 10);
    Rect unit(-5, -5, 10, 10);
    struct Case {
        const char* what;
        uint32_t background;
        Color4B tint;
        BlendFunc blend;
        uint32_t expected;
    } cases[] = {
        {"tint", kBlack, Color4B(255, 0, 0, 255), BlendFunc::ALPHA_NON_PREMULTIPLIED, kRed},
        {"half opacity", kBlack, Color4B(255, 255, 255, 128), BlendFunc::ALPHA_NON_PREMULTIPLIED, 0xff808080},
        {"additive", kRed, Color4B(0, 0, 255, 255), BlendFunc::ADDITIVE, 0xffff00ff},
        {"invisible", kRed, Color4B(255, 255, 255, 0), BlendFunc::ALPHA_NON_PREMULTIPLIED, kRed},
    };
    // Expected values follow from the blend: white at opacity 128 over black gives 128, or 0x80,
    // in each colour channel; blue added to red gives 0xffff00ff; opacity 0 leaves the background.
    for (const Case& c : cases) {
        // Unpacks the background from the low byte up, red first, to match the layout of the
        // constants.
        renderer->clear(
            Color4B(c.background & 0xff, (c.background >> 8) & 0xff, (c.background >> 16) & 0xff, 255));
        renderer->drawQuad(white.get(), Rect(0, 0, 4, 4), at, unit, c.tint, c.blend);
        uint32_t got = pixel(40, 20);
        // The software renderer rounds blends by one step either way.
        for (int shift = 0; shift < 32; shift += 8) {
            int g = (got >> shift) & 0xff, e = (c.expected >> shift) & 0xff;
            EXPECT_NEAR(g, e, 1) << c.what << " channel " << shift / 8;
        }
    }
}

TEST_F(RendererTest, SourceRectAndFlipPickTexels) {
    // Left half red, right half white.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
    // Stretched to 80 x 40, each texel covers 20 output pixels. Reading at x 10 and x 70 hits the
    // centres of the first and last texels, far from the seam where filtering could mix red and
    // white.
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s.get(), &left, kRed);
    SDL_FillRect(s.get(), &right, kWhite);
    auto tex = Texture2D::createWithSurface(std::move(s));
    renderer->clear(Color4B::BLACK);
    renderer->drawQuad(tex.get(), Rect(0, 0, 4, 2), Transform::IDENTITY, Rect(0, 0, 40, 20), Color4B::WHITE,
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(70, 20), kWhite);
    // The last argument mirrors the picture, so the white half now lies on the left.
    renderer->drawQuad(tex.get(), Rect(0, 0, 4, 2), Transform::IDENTITY, Rect(0, 0, 40, 20), Color4B::WHITE,
                       BlendFunc::ALPHA_NON_PREMULTIPLIED, true);
    EXPECT_EQ(pixel(10, 20), kWhite);
    // The source starts at texel 2, so only the white half is stretched over the area.
    renderer->drawQuad(tex.get(), Rect(2, 0, 2, 2), Transform::IDENTITY, Rect(0, 0, 40, 20), Color4B::WHITE,
                       BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(pixel(10, 20), kWhite);
}

TEST_F(RendererTest, TexelForPixelOnlyWhereTexelsMeetPixelsOneToOne) {
    // The output shows design space at 2x: 10 design units of a 20-texel picture are 1:1.
    struct Case {
        const char* what;
        Transform world;
        Rect local;
        Rect source;
        bool expected;
    } cases[] = {
        {"one to one", Transform::translation(3.3f, 7.6f), Rect(0, 0, 10, 5), Rect(0, 0, 20, 10), true},
        {"a texel short at most half a pixel", Transform::IDENTITY, Rect(0, 0, 10.2f, 5), Rect(0, 0, 20, 10),
         true},
        {"magnified", Transform::IDENTITY, Rect(0, 0, 10, 5), Rect(0, 0, 10, 5), false},
        {"shrunk", Transform::scale(0.5f, 0.5f), Rect(0, 0, 10, 5), Rect(0, 0, 20, 10), false},
        {"turned", Transform::rotationClockwise(30.0f), Rect(0, 0, 10, 5), Rect(0, 0, 20, 10), false},
        {"mirrored", Transform::scale(-1.0f, 1.0f), Rect(0, 0, 10, 5), Rect(0, 0, 20, 10), true},
    };
    // Worked at 2x: 10 units make 20 pixels for 20 texels, a match wherever the quad is placed;
    // 10.2 units make 20.4 pixels, 0.4 off and still accepted. Ten texels over 20 pixels, or 20
    // over 10, fail. Mirroring keeps the size and passes, while a turn of 30 degrees fails.
    for (const Case& c : cases)
        EXPECT_EQ(renderer->landsTexelForPixel(c.world, c.local, c.source), c.expected) << c.what;
}

TEST(Texture2DSampling, ExactDrawsSampleTexelForPixelWhateverTheRendererDoesByDefault) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(sdl);
    auto modeOf = [](SDL_Texture* t) {
        // Starts at a mode that no check expects, so a query that fails cannot pass by accident.
        SDL_ScaleMode mode = SDL_ScaleModeBest;
        SDL_GetTextureScaleMode(t, &mode);
        return mode;
    };
    using Sampling = Texture2D::Sampling;
    struct Case {
        const char* quality;  // the renderer's default, as the window sets it
        Sampling first;       // a sheet uploaded at scene start is asked SMOOTH first, a label EXACT
        // Under a linear default the two samplings need separate SDL textures; under nearest a
        // single one serves both.
        bool twoCopies;
    } cases[] = {
        {"linear", Sampling::SMOOTH, true},
        {"linear", Sampling::EXACT, true},
        {"nearest", Sampling::SMOOTH, false},
        {"nearest", Sampling::EXACT, false},
    };
    for (const Case& c : cases) {
        // SDL reads this hint when a texture is created, so it has to be set before the first
        // getSDLTexture.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, c.quality);
        auto texture = Texture2D::createWithSurface(
            SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32)));
        const Sampling second = c.first == Sampling::EXACT ? Sampling::SMOOTH : Sampling::EXACT;
        SDL_Texture* first = texture->getSDLTexture(sdl.get(), c.first);
        SDL_Texture* other = texture->getSDLTexture(sdl.get(), second);
        ASSERT_TRUE(first && other) << c.quality;
        SDL_Texture* exact = c.first == Sampling::EXACT ? first : other;
        SDL_Texture* smooth = c.first == Sampling::EXACT ? other : first;
        EXPECT_EQ(modeOf(exact), SDL_ScaleModeNearest) << c.quality;
        EXPECT_EQ(exact != smooth, c.twoCopies) << c.quality;
        if (c.twoCopies) {
            EXPECT_EQ(modeOf(smooth), SDL_ScaleModeLinear) << c.quality;
        }
        // Kept, not made again.
        EXPECT_EQ(texture->getSDLTexture(sdl.get(), Sampling::EXACT), exact) << c.quality;
        EXPECT_EQ(texture->getSDLTexture(sdl.get(), Sampling::SMOOTH), smooth) << c.quality;
        Texture2D::forgetRenderer(sdl.get());
    }
    // The hint is global to SDL; clearing it keeps the last case's choice from reaching later
    // tests.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

TEST_F(RendererTest, APictureFromAnotherRendererIsNeverConfusedWithOneFreedBeforeItAtTheSameAddress) {
    // Pictures that live on a second renderer (an offscreen composite's) get a copy here. Once
    // one is freed, the next picture made may take its address; it must show its own pixels.
    SurfacePtr homeSurface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    RendererPtr home(SDL_CreateSoftwareRenderer(homeSurface.get()));
    ASSERT_TRUE(home);
    // Asking for the SDL texture here first makes the picture belong to home, so drawing it with
    // the fixture's renderer goes through a copy.
    auto atHome = [&](RefPtr<Texture2D> texture) {
        EXPECT_TRUE(texture->getSDLTexture(home.get()));
        return texture;
    };
    auto whiteSurface = [] {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(s.get(), nullptr, kWhite);
        return s;
    };
    // Upright quads are copied a piece at a time; triangles take the whole picture.
    auto drawUpright = [&](Texture2D* t) {
        renderer->drawQuad(t, Rect(0, 0, 4, 4), Transform::IDENTITY, Rect(0, 0, 40, 20), Color4B::WHITE,
                           BlendFunc::DISABLE);
    };
    auto drawTriangles = [&](Texture2D* t) {
        // Texture coordinates run down from the top, so the bottom-left corner at design (0, 0)
        // takes (0, 1). The two triangles cover the whole area, and with blending disabled the
        // pixel read is the picture's own colour.
        const Renderer::Vertex v[4] = {{{0, 0}, Color4B::WHITE, {0, 1}},
                                       {{40, 0}, Color4B::WHITE, {1, 1}},
                                       {{40, 20}, Color4B::WHITE, {1, 0}},
                                       {{0, 20}, Color4B::WHITE, {0, 0}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        renderer->drawTriangles(t, v, 4, indices, 6, BlendFunc::DISABLE);
    };
    struct Case {
        const char* what;
        std::function<void(Texture2D*)> draw;
    } cases[] = {{"triangles", drawTriangles}, {"upright", drawUpright}};
    for (const Case& c : cases) {
        // Many pictures drawn and freed, then as many made: an allocator hands some of the freed
        // addresses out again (one that keeps freed memory aside, as the address sanitizer's
        // does, may not: nothing to confuse then).
        std::set<const Texture2D*> freed;
        {
            // All 32 are alive together, so their addresses differ. Each is drawn before the block
            // ends, so anything remembered about it exists when its address becomes free.
            std::vector<RefPtr<Texture2D>> reds;
            for (int i = 0; i < 32; ++i) {
                reds.push_back(atHome(solid(kRed)));
                c.draw(reds.back().get());
                freed.insert(reds.back().get());
            }
            ASSERT_EQ(pixel(40, 20), kRed) << c.what;
        }
        std::vector<SurfacePtr> pixels;  // made first, so that only pictures take the freed places
        for (size_t i = 0; i < freed.size(); ++i) pixels.push_back(whiteSurface());
        std::vector<RefPtr<Texture2D>> whites;
        for (SurfacePtr& p : pixels) whites.push_back(atHome(Texture2D::createWithSurface(std::move(p))));
        int stale = 0;
        for (const auto& white : whites) {
            // The set holds addresses only for comparison; they are never dereferenced. A picture
            // at a new address proves nothing and is passed over.
            if (!freed.count(white.get())) continue;
            c.draw(white.get());
            if (pixel(40, 20) != kWhite) ++stale;
        }
        EXPECT_EQ(stale, 0) << c.what;
    }
    // home is destroyed when the test ends, so this runs while the pointer still names a live
    // renderer.
    Texture2D::forgetRenderer(home.get());
}
