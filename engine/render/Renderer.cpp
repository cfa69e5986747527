#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

Renderer* gCurrent = nullptr;

SDL_BlendMode toSdl(BlendFunc blend) {
    switch (blend.mode) {
        case BlendFunc::Mode::ADDITIVE:
            return SDL_BLENDMODE_ADD;
        case BlendFunc::Mode::MULTIPLY:
            return SDL_BLENDMODE_MOD;
        case BlendFunc::Mode::DISABLE:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, int outputWidth, int outputHeight, Size designSize)
    : renderer_(renderer), outputWidth_(outputWidth), outputHeight_(outputHeight), designSize_(designSize) {
    setOutputSize(outputWidth, outputHeight);
    scratch_.reserve(64);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
        if (maxTextureSize_ <= 0) maxTextureSize_ = std::max(info.max_texture_width, info.max_texture_height);
    }
}

Renderer::~Renderer() {
    borrowed_.clear();
    borrowedPieces_.clear();
    Texture2D::forgetRenderer(renderer_);
    if (gCurrent == this) gCurrent = nullptr;
}

Renderer* Renderer::getCurrent() {
    return gCurrent;
}
void Renderer::makeCurrent() {
    gCurrent = this;
}

void Renderer::setOutputSize(int width, int height) {
    outputWidth_ = width;
    outputHeight_ = height;
    scaleX_ = designSize_.width > 0 ? width / designSize_.width : 1.0f;
    scaleY_ = designSize_.height > 0 ? height / designSize_.height : 1.0f;
}

void Renderer::setDesignSize(const Size& designSize) {
    if (designSize == designSize_) return;
    designSize_ = designSize;
    setOutputSize(outputWidth_, outputHeight_);
}

bool Renderer::isOffscreen(const Vertex (&quad)[4]) const {
    float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
    for (const Vertex& v : quad) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return maxX < 0 || maxY < 0 || minX > designSize_.width || minY > designSize_.height;
}

bool Renderer::isOnScreen(const Transform& world, const Rect& local) const {
    const Vertex quad[4] = {
        {world.apply({local.getMinX(), local.getMinY()}), {}, {}},
        {world.apply({local.getMaxX(), local.getMinY()}), {}, {}},
        {world.apply({local.getMaxX(), local.getMaxY()}), {}, {}},
        {world.apply({local.getMinX(), local.getMaxY()}), {}, {}},
    };
    return !isOffscreen(quad);
}

SDL_FPoint Renderer::toOutput(const Vec2& p) const {
    return SDL_FPoint{p.x * scaleX_, (designSize_.height - p.y) * scaleY_};
}

void Renderer::clear(Color4B color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    stats_ = Stats();
}

SDL_Texture* Renderer::textureFor(Texture2D* texture, Sampling sampling) {
    if (!texture) return nullptr;
    if (SDL_Texture* own = texture->getSDLTexture(renderer_, sampling)) return own;
    auto it = borrowed_.find(texture->getSerial());
    if (it != borrowed_.end()) return it->second.get();
    TexturePtr copy(SDL_CreateTextureFromSurface(renderer_, texture->getSurface()));
    SDL_Texture* raw = copy.get();
    borrowed_.emplace(texture->getSerial(), std::move(copy));
    return raw;
}

bool Renderer::landsTexelForPixel(const Transform& world, const Rect& local, const Rect& source) const {
    if (world.b != 0.0f || world.c != 0.0f) return false;
    // Within half a texel over the whole width and height: every pixel then takes the texel
    // that smooth sampling weighs most.
    const float across = std::fabs(world.a * scaleX_ * local.size.width);
    const float up = std::fabs(world.d * scaleY_ * local.size.height);
    return std::fabs(across - source.size.width) < 0.5f && std::fabs(up - source.size.height) < 0.5f;
}

void Renderer::drawQuad(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                        Color4B color, BlendFunc blend, bool flipX, bool flipY, Sampling sampling) {
    if (!texture || color.a == 0) return;
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
    float u0 = source.getMinX() / tw, u1 = source.getMaxX() / tw;
    float v0 = source.getMinY() / th, v1 = source.getMaxY() / th;  // v0 is the picture's top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vertex quad[4] = {
        {world.apply({local.getMinX(), local.getMinY()}), color, {u0, v1}},
        {world.apply({local.getMaxX(), local.getMinY()}), color, {u1, v1}},
        {world.apply({local.getMaxX(), local.getMaxY()}), color, {u1, v0}},
        {world.apply({local.getMinX(), local.getMaxY()}), color, {u0, v0}},
    };
    // The battle map is far larger than the screen; most of it need not reach SDL at all.
    if (isOffscreen(quad)) return;
    // SDL 2.26's software geometry path crashes on large magnified pictures (a 32 px slice of a
    // sheet stretched over the screen); an upright quad goes there as a plain scaled copy.
    bool upright = world.b == 0.0f && world.c == 0.0f && world.a != 0.0f && world.d != 0.0f;
    if (software_ && upright) {
        copyUpright(texture, source, world, local, color, blend, flipX != (world.a < 0),
                    flipY != (world.d < 0));
        return;
    }
    // The same crash hits turned pictures magnified to near window size (a shield around a long
    // snake): the software renderer gets them in pieces no larger than kSoftwarePiece.
    if (software_ && drawInPieces(texture, source, world, local, color, blend, flipX, flipY)) return;
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // SDL's software renderer turns two triangles forming an upright rectangle into a plain
    // rectangle copy, which cannot show a picture turned by 90 degrees: it comes out mirrored.
    // One triangle per call keeps it on the triangle path.
    bool quarterTurn = std::fabs(world.a) < 1e-6f && std::fabs(world.d) < 1e-6f;
    if (software_ && quarterTurn) {
        drawTriangles(texture, quad, 4, kIndices, 3, blend);
        drawTriangles(texture, quad, 4, kIndices + 3, 3, blend);
        return;
    }
    if (sampling == Sampling::EXACT && !landsTexelForPixel(world, local, source)) sampling = Sampling::SMOOTH;
    drawTriangles(texture, quad, 4, kIndices, 6, blend, sampling);
}

bool Renderer::drawInPieces(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                            Color4B color, BlendFunc blend, bool flipX, bool flipY) {
    constexpr float kSoftwarePiece = 256.0f;  // output pixels
    // Output length of the quad's two edges.
    float across = std::hypot(world.a * scaleX_, world.b * scaleY_) * local.size.width;
    float up = std::hypot(world.c * scaleX_, world.d * scaleY_) * local.size.height;
    // The slack keeps a piece of exactly kSoftwarePiece (give or take rounding) from splitting again.
    int columns = static_cast<int>(std::ceil(across / kSoftwarePiece - 0.01f));
    int rows = static_cast<int>(std::ceil(up / kSoftwarePiece - 0.01f));
    if (columns <= 1 && rows <= 1) return false;
    columns = std::clamp(columns, 1, 64);
    rows = std::clamp(rows, 1, 64);
    float pieceW = local.size.width / columns, pieceH = local.size.height / rows;
    float sourceW = source.size.width / columns, sourceH = source.size.height / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // A flipped picture takes its pieces from the mirrored place of the source.
            int sc = flipX ? columns - 1 - column : column;
            int sr = flipY ? row : rows - 1 - row;  // source rows run from the top, local rows from the bottom
            Rect piece(local.getMinX() + column * pieceW, local.getMinY() + row * pieceH, pieceW, pieceH);
            Rect pieceSource(source.getMinX() + sc * sourceW, source.getMinY() + sr * sourceH, sourceW, sourceH);
            drawQuad(texture, pieceSource, world, piece, color, blend, flipX, flipY);  // small now: drawn directly
        }
    }
    return true;
}

SDL_Texture* Renderer::borrowedPiece(Texture2D* texture, const SDL_Rect& piece) {
    auto key = std::make_tuple(texture->getSerial(), piece.x, piece.y, piece.w, piece.h);
    auto it = borrowedPieces_.find(key);
    if (it != borrowedPieces_.end()) return it->second.get();
    SDL_Surface* whole = texture->getSurface();
    auto* pixels = static_cast<uint8_t*>(whole->pixels) + piece.y * whole->pitch +
                   piece.x * whole->format->BytesPerPixel;
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(pixels, piece.w, piece.h, whole->format->BitsPerPixel,
                                                       whole->pitch, whole->format->format));
    TexturePtr copy(view ? SDL_CreateTextureFromSurface(renderer_, view.get()) : nullptr);
    SDL_Texture* raw = copy.get();
    borrowedPieces_.emplace(key, std::move(copy));
    return raw;
}

void Renderer::copyUpright(Texture2D* texture, const Rect& source, const Transform& world, const Rect& local,
                           Color4B color, BlendFunc blend, bool flipX, bool flipY) {
    SDL_Texture* sdlTexture = texture->getSDLTexture(renderer_);
    SDL_FPoint a = toOutput(world.apply({local.getMinX(), local.getMinY()}));
    SDL_FPoint b = toOutput(world.apply({local.getMaxX(), local.getMaxY()}));
    // The software copy cuts its target's place and size to whole pixels apart, which can open a
    // one-pixel gap between pieces that meet (the columns of a stretched box); rounding both
    // edges makes neighbours share theirs.
    const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
    const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
    SDL_FRect dst{left, top, right - left, bottom - top};
    SDL_Rect src{
        static_cast<int>(std::lround(source.getMinX())), static_cast<int>(std::lround(source.getMinY())),
        static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) return;
    if (!sdlTexture) {
        // A picture that lives on another renderer (an offscreen composite drawing a frame of a
        // sheet): only the frame's pixels are copied here, not the whole sheet.
        const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= texture->getPixelsWide() &&
                            src.y + src.h <= texture->getPixelsHigh();
        if (inside) {
            sdlTexture = borrowedPiece(texture, src);
            src.x = src.y = 0;
        } else {
            sdlTexture = textureFor(texture);
        }
    }
    if (!sdlTexture) return;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(sdlTexture, color.a);
    SDL_RenderCopyExF(renderer_, sdlTexture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    countDraw(sdlTexture, blend, static_cast<double>(dst.w) * dst.h);
    // Geometry carries its colour per vertex; the texture's own modulation goes back to neutral.
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
}

void Renderer::drawSolidQuad(const Transform& world, const Rect& local, Color4B color, BlendFunc blend) {
    if (color.a == 0 && blend != BlendFunc::DISABLE) return;
    const Vertex quad[4] = {
        {world.apply({local.getMinX(), local.getMinY()}), color, {}},
        {world.apply({local.getMaxX(), local.getMinY()}), color, {}},
        {world.apply({local.getMaxX(), local.getMaxY()}), color, {}},
        {world.apply({local.getMinX(), local.getMaxY()}), color, {}},
    };
    if (isOffscreen(quad)) return;
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(nullptr, quad, 4, kIndices, 6, blend);
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendFunc blend, Sampling sampling) {
    if (vertexCount <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = textureFor(texture, software_ ? Sampling::SMOOTH : sampling);
        if (!sdlTexture) return;
        SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    }
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = toOutput(v.position);
        scratch_[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord = SDL_FPoint{v.texCoord.x, v.texCoord.y};
    }
    if (SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), vertexCount, indices, indexCount) != 0) {
        static bool reported = false;
        if (!reported) log("Renderer: SDL_RenderGeometry failed: %s", SDL_GetError());
        reported = true;
        return;
    }
    double pixels = 0;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_FPoint& p = scratch_[indices[i]].position;
        const SDL_FPoint& q = scratch_[indices[i + 1]].position;
        const SDL_FPoint& r = scratch_[indices[i + 2]].position;
        pixels += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
    }
    countDraw(sdlTexture, blend, pixels);
}

void Renderer::countDraw(SDL_Texture* texture, BlendFunc blend, double pixels) {
    if (drawCalls_ == 0 || texture != lastTexture_ || blend != lastBlend_) ++stats_.stateChanges;
    lastTexture_ = texture;
    lastBlend_ = blend;
    (blend == BlendFunc::DISABLE ? stats_.copiedPixels : stats_.blendedPixels) += pixels;
    ++drawCalls_;
}

void Renderer::present() {
    SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------- clipping

bool Renderer::narrowClip(const Rect& design, Clip& previous) {
    previous = Clip();
    if (!renderer_) return true;
    // Design space is stretched over the output here, so SDL clips in output pixels.
    const float sx = outputWidth_ / designSize_.width;
    const float sy = outputHeight_ / designSize_.height;
    const int x0 = static_cast<int>(std::floor(design.getMinX() * sx));
    const int x1 = static_cast<int>(std::ceil(design.getMaxX() * sx));
    const int y0 = static_cast<int>(std::floor((designSize_.height - design.getMaxY()) * sy));
    const int y1 = static_cast<int>(std::ceil((designSize_.height - design.getMinY()) * sy));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
        SDL_Rect old{};
        SDL_RenderGetClipRect(renderer_, &old);
        previous = Clip{true, old.x, old.y, old.w, old.h};
        if (!SDL_IntersectRect(&old, &clip, &clip)) clip.w = clip.h = 0;
    }
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &clip);
    return true;
}

void Renderer::restoreClip(const Clip& previous) {
    if (!renderer_) return;
    const SDL_Rect old{previous.x, previous.y, previous.width, previous.height};
    SDL_RenderSetClipRect(renderer_, previous.enabled ? &old : nullptr);
}

}  // namespace eng
