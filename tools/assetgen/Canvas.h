// An RGBA picture that Cairo draws into: owns the image surface and its drawing context.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return surface_ != nullptr; }

    // Gaussian-like blur of every channel (three box passes); radius in pixels.
    void blur(int radius);
    // Writes the picture as PNG; Cairo's writer adds no time chunk, so equal pixels give equal bytes.
    bool savePng(const std::string& path) const;

private:
    void reset();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace assetgen
