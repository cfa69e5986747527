// What one headless capture frame of 2,000 sprites costs: the visit, SDL_RenderGeometry and the
// software rasteriser (which draws at once: it does not batch). Upright quads take SDL's
// rectangle path; turned ones its triangle path.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr int kSprites = 2000;

struct Canvas {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32)};
    RendererPtr sdl{SDL_CreateSoftwareRenderer(surface.get())};
    Renderer renderer{sdl.get(), 1920, 1080};
};

// A scene of kSprites 32 x 32 sprites cut from one 256 x 256 picture, spread over the screen,
// upright or turned every which way (as snake segments are).
RefPtr<Scene> spriteScene(bool turned) {
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(sheet.get(), nullptr, 0xc08040ff);
    RefPtr<Texture2D> texture = Texture2D::createWithSurface(std::move(sheet));
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        RefPtr<Sprite> sprite =
            Sprite::createWithTexture(texture.get(), Rect(static_cast<float>((i % 8) * 32), 0, 32, 32));
        sprite->setPosition(static_cast<float>((i * 37) % 1920), static_cast<float>((i * 53) % 1080));
        if (turned) sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    return scene;
}

void BM_CaptureFrame2000Sprites(benchmark::State& state) {
    Canvas canvas;
    RefPtr<Scene> scene = spriteScene(state.range(0) != 0);
    for (auto _ : state) {
        canvas.renderer.clear(Color4B::BLACK);
        scene->visit(canvas.renderer, Transform::IDENTITY);
        SDL_RenderFlush(canvas.sdl.get());
    }
}
BENCHMARK(BM_CaptureFrame2000Sprites)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
