/*
 * Turns PNG or JPEG bytes into an RGBA surface and uploads that surface to an SDL renderer when a
 * draw first asks for it. Bytes pass a header check, the decoder and a format conversion before a
 * texture object takes the surface over. Each live object sits in one shared list, through which
 * forgetRenderer releases what belongs to a renderer. That call has to come before the renderer is
 * destroyed, because SDL frees a renderer's textures with it and the handles here would free them
 * again.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"

namespace eng {
namespace {

// Every live texture, so that a renderer going away can take its SDL textures with it.
// Main thread only, like all drawing.
std::vector<Texture2D*>& liveTextures() {
    // Never destroyed: textures held by other statics may die after it would.
    static auto* textures = new std::vector<Texture2D*>();
    return *textures;
}

uint64_t nextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

SurfacePtr Texture2D::decodeImage(const std::vector<uint8_t>& bytes, const std::string& source) {
    if (bytes.empty()) {
        log("Texture: %s is missing or empty", source.c_str());
        return nullptr;
    }
    // Checked before decoding: a small file can declare gigabytes of pixels.
    int width = 0, height = 0;
    const char* type = nullptr;
    if (!ImageHeader::readDeclaredSize(bytes, width, height, type)) {
        log("Texture: %s is not a PNG or JPEG picture", source.c_str());
        return nullptr;
    }
    // One side over the limit is enough to refuse the picture; a side of exactly kMaxImageSide
    // passes.
    if (width > kMaxImageSide || height > kMaxImageSide) {
        log("Texture: %s declares %d x %d pixels, more than %d a side; not decoded", source.c_str(), width,
            height, kMaxImageSide);
        return nullptr;
    }
    DecodeFailure failure = DecodeFailure::NONE;
    std::string why;
    SurfacePtr rgba = decodeDeclared(bytes, type, width, height, failure, why);
    if (failure == DecodeFailure::NOT_RGBA) {
        log("Texture: cannot convert %s to RGBA (%s)", source.c_str(), why.c_str());
    } else if (failure != DecodeFailure::NONE) {
        log("Texture: %s is not a readable picture (%s)", source.c_str(),
            failure == DecodeFailure::SIZE_DIFFERS ? "its size differs from its header" : why.c_str());
    }
    return rgba;
}

SurfacePtr Texture2D::decodeDeclared(const std::vector<uint8_t>& bytes, const char* type, int width,
                                     int height, DecodeFailure& failure, std::string& why) {
    // The stream reads the vector's memory in place, so bytes must outlive the decoding. The 1
    // given to the loader makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr decoded(rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr);
    // The size limit was applied to the header's numbers alone, so a picture that decodes to
    // another size is refused.
    if (!decoded || decoded->w != width || decoded->h != height) {
        failure = decoded ? DecodeFailure::SIZE_DIFFERS : DecodeFailure::UNREADABLE;
        why = decoded ? "size differs" : IMG_GetError();
        return nullptr;
    }
    failure = DecodeFailure::NONE;
    // A picture of 8192 a side is 256 MB as RGBA: converted only when it comes in another format.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        failure = DecodeFailure::NOT_RGBA;
        why = SDL_GetError();
    }
    return rgba;
}

RefPtr<Texture2D> Texture2D::createWithSurface(SurfacePtr surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The conversion runs while the old surface is still held; reset then frees the old one
        // and holds the new one, or null on failure.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface) {
            log("Texture: cannot convert a surface to RGBA (%s)", SDL_GetError());
            return nullptr;
        }
    }
    return RefPtr<Texture2D>(new Texture2D(std::move(surface)));
}

RefPtr<Texture2D> Texture2D::createWithImageData(const std::vector<uint8_t>& bytes,
                                                 const std::string& source) {
    // A failed decode gives null, which createWithSurface hands on as a null texture.
    RefPtr<Texture2D> texture = createWithSurface(decodeImage(bytes, source));
    if (texture) texture->setPath(source);
    return texture;
}

// The surface must not be null, since its width and height are read while the members are
// initialised.
Texture2D::Texture2D(SurfacePtr surface)
    : surface_(std::move(surface)), serial_(nextSerial()), width_(surface_->w), height_(surface_->h) {
    // Straight alpha everywhere; the renderer picks the blend mode per draw.
    SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_NONE);
    liveTextures().push_back(this);
}

Texture2D::~Texture2D() {
    auto& live = liveTextures();
    // Without this, forgetRenderer would later walk into a destroyed object.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

uint32_t Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    uint32_t pixel;
    // Rows are pitch bytes apart, which can be more than width * 4: with a pitch of 16, pixel (2,
    // 1) starts at byte 16 + 8 = 24.
    std::memcpy(&pixel, static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
    return pixel;
}

bool Texture2D::isOpaque() const {
    // Pixels of such a surface may not be read without a lock, so the answer is the cautious one.
    if (SDL_MUSTLOCK(surface_.get())) return false;
    for (int y = 0; y < surface_->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < surface_->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
        }
    }
    return true;
}

namespace {
bool samplesExactly(SDL_Texture* texture) {
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    return SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeNearest;
}
}  // namespace

SDL_Texture* Texture2D::getSDLTexture(SDL_Renderer* renderer, Sampling sampling) {
    // A texture serves one renderer at a time and gives any other null. A failed upload is
    // remembered, so later draws neither repeat it nor log it again.
    if ((owner_ && owner_ != renderer) || uploadFailed_) return nullptr;
    if (sampling == Sampling::EXACT) {
        if (exactTexture_) return exactTexture_.get();
        // SDL's default scale mode may already be nearest; one upload then serves both samplings.
        if (texture_ && samplesExactly(texture_.get())) return texture_.get();
    } else if (texture_) {
        return texture_.get();
    }
    // The surface is kept after the upload, so it can supply a second texture for the other
    // sampling or a fresh one for a later renderer.
    TexturePtr made(SDL_CreateTextureFromSurface(renderer, surface_.get()));
    if (!made) {
        log("Texture: cannot upload %s (%dx%d): %s", path_.empty() ? "a picture" : path_.c_str(), surface_->w,
            surface_->h, SDL_GetError());
        uploadFailed_ = true;
        return nullptr;
    }
    owner_ = renderer;
    SDL_Texture* raw = made.get();
    // The mode is set before the first draw: SDL has just forgotten which texture it had bound,
    // so binding this one to set it misleads nobody.
    if (sampling == Sampling::EXACT && !samplesExactly(raw) &&
        SDL_SetTextureScaleMode(raw, SDL_ScaleModeNearest) == 0) {
        exactTexture_ = std::move(made);
    } else {
        texture_ = std::move(made);
    }
    // Moving the handle changed only who owns the texture, so raw is still valid; the caller must
    // not free it.
    return raw;
}

void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures()) {
        if (t->owner_ == renderer) {
            t->texture_.reset();
            t->exactTexture_.reset();
            // With no owner, the next getSDLTexture call may upload to any renderer.
            t->owner_ = nullptr;
            t->uploadFailed_ = false;
        }
    }
}

}  // namespace eng
