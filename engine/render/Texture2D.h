#pragma once
// A picture in memory: the decoded RGBA pixels, and the SDL texture made from them the first
// time a renderer draws it (so headless frames that are never rasterised upload nothing).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/SdlHandles.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Largest picture side decoded (pixels); the game's largest sheet has 4096.
    static constexpr int kMaxImageSide = 8192;
    // Decodes PNG/JPEG bytes with SDL_image; null (and one log line naming `source`) if they are
    // not a PNG or JPEG picture or declare more than kMaxImageSide pixels a side. Safe on any
    // thread: it touches no renderer.
    static SurfacePtr decodeImage(const std::vector<uint8_t>& bytes, const std::string& source);
    // How decoding bytes that declare their size can fail.
    enum class DecodeFailure { NONE, UNREADABLE, SIZE_DIFFERS, NOT_RGBA };
    // The RGBA32 pixels of PNG or JPEG `bytes` of `type` (the name ImageHeader gives), which
    // declare width x height pixels; null with the failure, and SDL's reason in `why` when it gives
    // one, when they do not decode to that size or cannot be turned into RGBA. Logs nothing; safe
    // on any thread. The caller bounds the declared size first.
    static SurfacePtr decodeDeclared(const std::vector<uint8_t>& bytes, const char* type, int width,
                                     int height, DecodeFailure& failure, std::string& why);
    // Takes the surface (any format; converted to RGBA). Null for a null surface.
    static RefPtr<Texture2D> createWithSurface(SurfacePtr surface);
    static RefPtr<Texture2D> createWithImageData(const std::vector<uint8_t>& bytes,
                                                 const std::string& source);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // RGBA32 pixels (bytes R, G, B, A), rows of getSurface()->pitch bytes, top row first.
    SDL_Surface* getSurface() const { return surface_.get(); }
    uint32_t getPixel(int x, int y) const;
    // Every pixel fully opaque (scans them all).
    bool isOpaque() const;

    // How a GPU renderer samples the picture. SMOOTH: its own filtering (linear in the window,
    // for pictures turned or scaled). EXACT: texel for pixel, for a picture drawn 1:1 onto the
    // output (a label, a map tile): it looks the same there and costs Mesa's llvmpipe about half.
    enum class Sampling { SMOOTH, EXACT };
    // The texture for `renderer`, made on first use; null when that fails or when it already
    // lives on another renderer (the caller then makes a temporary one).
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer, Sampling sampling = Sampling::SMOOTH);
    // Drops the SDL textures that belong to `renderer` (it is about to be destroyed).
    static void forgetRenderer(SDL_Renderer* renderer);

    // Unique to this picture for the whole run (an address may be taken again once it is freed).
    uint64_t getSerial() const { return serial_; }

    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    ~Texture2D() override;

private:
    explicit Texture2D(SurfacePtr surface);

    SurfacePtr surface_;
    uint64_t serial_;
    int width_;
    int height_;
    SDL_Renderer* owner_ = nullptr;
    TexturePtr texture_;  // sampled as the renderer samples by default
    // Sampled texel for pixel, made for the first EXACT draw where texture_ would sample
    // smoothly. A twin, because changing a texture's mode once it has been drawn binds it behind
    // the back of SDL's GL renderer, whose next draw may then sample the wrong picture.
    TexturePtr exactTexture_;
    bool uploadFailed_ = false;  // log a failed upload once, not every frame
    std::string path_;
};

}  // namespace eng
