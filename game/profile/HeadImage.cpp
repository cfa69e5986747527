// Header checks, decoding through SDL_image, the middle square and its scaling, PNG encoding.

#include "game/profile/HeadImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/platform/PngWriter.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Each target pixel is the mean of the source pixels it covers (a box filter): a photo shrunk to a
// head keeps its detail instead of sparkling. Both surfaces are RGBA32.
void shrinkInto(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst) {
    const auto* in = static_cast<const uint8_t*>(src->pixels);
    auto* out = static_cast<uint8_t*>(dst->pixels);
    for (int y = 0; y < dst->h; ++y) {
        const int y0 = from.y + y * from.h / dst->h;
        const int y1 = std::max(y0 + 1, from.y + (y + 1) * from.h / dst->h);
        for (int x = 0; x < dst->w; ++x) {
            const int x0 = from.x + x * from.w / dst->w;
            const int x1 = std::max(x0 + 1, from.x + (x + 1) * from.w / dst->w);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = in + static_cast<size_t>(sy) * static_cast<size_t>(src->pitch);
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
                }
            }
            const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            uint8_t* pixel = out + static_cast<size_t>(y) * static_cast<size_t>(dst->pitch) + x * 4;
            for (int c = 0; c < 4; ++c) pixel[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
}

HeadImage::Result refused(HeadImage::Refusal why) {
    HeadImage::Result result;
    result.refusal = why;
    return result;
}

}  // namespace

bool HeadImage::readDeclaredSize(const std::vector<uint8_t>& bytes, int& width, int& height, const char*& type) {
    return eng::ImageHeader::readDeclaredSize(bytes, width, height, type);
}

HeadImage::Result HeadImage::prepare(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        eng::log("head picture: %s is no file; nothing changed", path.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    const uint64_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) return refused(Refusal::NOT_A_PICTURE);
    if (size > kMaxFileBytes) {
        eng::log("head picture: %s has %llu bytes, more than %llu; refused", path.c_str(),
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxFileBytes));
        return refused(Refusal::TOO_LARGE);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The file may have grown since it was measured; only what was measured is read.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        eng::log("head picture: cannot read %s; nothing changed", path.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    return prepareBytes(bytes);
}

HeadImage::Result HeadImage::prepareBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > kMaxFileBytes) return refused(Refusal::TOO_LARGE);
    int width = 0, height = 0;
    const char* type = nullptr;
    if (!readDeclaredSize(bytes, width, height, type)) {
        eng::log("head picture: not a PNG or JPEG picture; nothing changed");
        return refused(Refusal::NOT_A_PICTURE);
    }
    if (width > kMaxSide || height > kMaxSide) {
        eng::log("head picture: %d x %d pixels, more than %d a side; refused", width, height, kMaxSide);
        return refused(Refusal::TOO_LARGE);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface decoded(rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr);
    if (!decoded || decoded->w != width || decoded->h != height) {
        eng::log("head picture: does not decode (%s); nothing changed", decoded ? "size differs" : IMG_GetError());
        return refused(Refusal::NOT_A_PICTURE);
    }
    // A picture of 8192 a side is 256 MB as RGBA: converted only when it comes in another format.
    Surface rgba = decoded->format->format == SDL_PIXELFORMAT_RGBA32
                       ? std::move(decoded)
                       : Surface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    decoded.reset();
    Surface head(SDL_CreateRGBSurfaceWithFormat(0, kHeadSide, kHeadSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!rgba || !head) {
        eng::log("head picture: no memory to convert it (%s); nothing changed", SDL_GetError());
        return refused(Refusal::NOT_A_PICTURE);
    }
    // Heads are square: the middle square of the picture.
    const int side = std::min(width, height);
    const SDL_Rect square{(width - side) / 2, (height - side) / 2, side, side};
    if (side >= kHeadSide) {
        shrinkInto(rgba.get(), square, head.get());
    } else if (SDL_SoftStretchLinear(rgba.get(), &square, head.get(), nullptr) != 0) {
        eng::log("head picture: cannot scale it (%s); nothing changed", SDL_GetError());
        return refused(Refusal::NOT_A_PICTURE);
    }
    Result result;
    result.png = eng::PngWriter::encode(static_cast<const uint8_t*>(head->pixels), head->w, head->h, head->pitch);
    if (result.png.empty()) return refused(Refusal::NOT_A_PICTURE);
    return result;
}
