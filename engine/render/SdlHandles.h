#pragma once
// RAII handles for the SDL and SDL_ttf resources the engine holds. The SDL types are only
// declared here, so that a header holding a handle does not pull SDL's headers into everything
// that includes it; code that calls SDL includes <SDL.h> itself.

#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct SdlDeleter {
    void operator()(SDL_Surface* s) const;
    void operator()(SDL_Texture* t) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Window* w) const;
    void operator()(TTF_Font* f) const;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace eng
