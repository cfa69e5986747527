/*
 * Keeps a picture as an SDL surface of four bytes per pixel in the order R, G, B, A, and the pixel
 * loops here count on that layout. A canvas starts blank, from rendered text or from decoded
 * bytes; painting, glyph blending and scaling then work straight on its surface, and toTexture
 * gives the surface away as the last step. Failure is carried as a null surface with size 0 x 0,
 * so callers test isValid before they touch rows.
 */
#include "engine/render/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace eng {

Canvas::Canvas(int width, int height)
    : Canvas(SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32))) {
    if (surface_) SDL_FillRect(surface_.get(), nullptr, 0);
}

Canvas::Canvas(SurfacePtr surface) : surface_(std::move(surface)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Canvas Canvas::ofText(TTF_Font* font, const std::string& line, int outline) {
    const SDL_Color white{255, 255, 255, 255};
    // The outline is a setting on the font itself, which other callers share, so it goes back to 0
    // below; otherwise later text would come out widened.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, line.c_str(), white));
    if (outline > 0) TTF_SetFontOutline(font, 0);
    if (!glyphs) return Canvas(nullptr);
    return Canvas(SurfacePtr(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_RGBA32, 0)));
}

Canvas Canvas::decode(const std::vector<uint8_t>& bytes, const char* type, int width, int height,
                      std::string& why) {
    Texture2D::DecodeFailure failure = Texture2D::DecodeFailure::NONE;
    return Canvas(Texture2D::decodeDeclared(bytes, type, width, height, failure, why));
}

int Canvas::getPitch() const {
    return surface_ ? surface_->pitch : 0;
}

uint8_t* Canvas::getRow(int y) {
    // Neither the surface nor y is checked: the canvas must be valid and y within 0 to height - 1.
    return static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch;
}

const uint8_t* Canvas::getRow(int y) const {
    return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
}

bool Canvas::draw(const std::function<void(Renderer&)>& paint) {
    if (!surface_) return false;
    RendererPtr sdl(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl) return false;
    {
        // The wrapper must end before sdl does, because its destructor still releases textures
        // made on that renderer.
        Renderer offscreen(sdl.get(), width_, height_,
                           Size(static_cast<float>(width_), static_cast<float>(height_)));
        offscreen.clear(Color4B(0, 0, 0, 0));
        paint(offscreen);
        // SDL may queue draw commands, so this makes sure they have reached the pixels.
        SDL_RenderFlush(sdl.get());
    }
    return true;
}

void Canvas::blendGlyphs(const Canvas& glyphs, int x, int y, const Color4B& color) {
    if (!surface_ || !glyphs.surface_) return;
    for (int row = 0; row < glyphs.height_; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= height_) continue;
        const uint8_t* s = glyphs.getRow(row);
        uint8_t* d = getRow(dy);
        for (int col = 0; col < glyphs.width_; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= width_) continue;
            float sa = s[col * 4 + 3] / 255.0f * (color.a / 255.0f);
            // Skipping clear glyph pixels also keeps oa above 0 for the division below.
            if (sa <= 0.0f) continue;
            uint8_t* p = d + dx * 4;
            float da = p[3] / 255.0f;
            // Half-covered white (sa 0.5) over a clear pixel gives oa 0.5 and 255 * 0.5 / 0.5 =
            // 255: full white at half alpha.
            float oa = sa + da * (1.0f - sa);
            const float rgb[3] = {color.r * (s[col * 4] / 255.0f), color.g * (s[col * 4 + 1] / 255.0f),
                                  color.b * (s[col * 4 + 2] / 255.0f)};
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<uint8_t>(std::lround((rgb[k] * sa + p[k] * da * (1.0f - sa)) / oa));
            }
            p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
}

bool Canvas::scaleSquareInto(int x, int y, int side, Canvas& into, std::string& why) const {
    if (!surface_ || !into.surface_) return false;
    if (side < into.width_ || side < into.height_) {
        const SDL_Rect square{x, y, side, side};
        if (SDL_SoftStretchLinear(surface_.get(), &square, into.surface_.get(), nullptr) == 0) return true;
        why = SDL_GetError();
        return false;
    }
    for (int ty = 0; ty < into.height_; ++ty) {
        // Integer bounds make neighbouring boxes meet without gap or overlap: a side of 5 into 2
        // rows takes source rows 0-1, then 2-4.
        const int y0 = y + ty * side / into.height_;
        const int y1 = std::max(y0 + 1, y + (ty + 1) * side / into.height_);
        uint8_t* out = into.getRow(ty);
        for (int tx = 0; tx < into.width_; ++tx) {
            const int x0 = x + tx * side / into.width_;
            const int x1 = std::max(x0 + 1, x + (tx + 1) * side / into.width_);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = getRow(sy);
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
                }
            }
            const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            for (int c = 0; c < 4; ++c) out[tx * 4 + c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
    return true;
}

RefPtr<Texture2D> Canvas::toTexture() {
    // The size goes with the surface, so the getters report an empty canvas.
    width_ = height_ = 0;
    return Texture2D::createWithSurface(std::move(surface_));
}

}  // namespace eng
