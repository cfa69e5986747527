/*
 * Owns a Cairo image surface with its drawing context, and blurs or saves the pixels. Ownership
 * moves but is never copied, and reset() is the one place that frees both handles. Drawing goes
 * through the Cairo context, while blur() works on the raw pixel memory, so it flushes Cairo first
 * and marks the surface dirty afterwards.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    reset();
}

// The source gives up both handles, so its destructor frees nothing. It keeps its width and
// height, so valid() is what tells that it is empty.
Canvas::Canvas(Canvas&& other) noexcept
    : surface_(other.surface_), cr_(other.cr_), width_(other.width_), height_(other.height_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // Frees the old picture first, so the swaps hand null handles to other. The self check
        // above keeps this from destroying the picture being assigned.
        reset();
        std::swap(surface_, other.surface_);
        std::swap(cr_, other.cr_);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

// Clearing the pointers allows repeated calls, such as a move assignment followed by the
// destructor.
void Canvas::reset() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

namespace {

// One box pass along rows (step 1) or columns (step = stride in pixels) of premultiplied ARGB.
void boxPass(uint32_t* px, int count, int lines, int step, int lineStep, int radius) {
    // A copy of the line is read while the result overwrites the pixels; otherwise later sums
    // would include values already blurred.
    std::vector<uint32_t> line(count);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uint32_t* base = px + l * lineStep;
        for (int i = 0; i < count; ++i) line[i] = base[i * step];
        uint32_t sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels outside the line count as transparent, yet the divisor stays the full window,
            // so the picture fades at its edges.
            if (i < 0 || i >= count) return;
            uint32_t v = line[i];
            // A sign of -1 wraps in unsigned arithmetic, but the total is never below zero, so the
            // sum comes out right.
            for (int c = 0; c < 4; ++c) sum[c] += sign * ((v >> (8 * c)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < count; ++i) {
            uint32_t out = 0;
            // Adding half the window rounds to nearest: with radius 1 the window is 3, and a sum
            // of 5 gives 2. An average cannot exceed 255, so no channel spills into the next.
            for (int c = 0; c < 4; ++c) out |= ((sum[c] + window / 2) / window) << (8 * c);
            base[i * step] = out;
            // Slides the window one pixel on, so the cost per pixel does not depend on the radius.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

}  // namespace

void Canvas::blur(int radius) {
    if (!surface_ || radius <= 0) return;
    cairo_surface_flush(surface_);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    // Cairo gives the stride in bytes, and a row may be longer than width_ pixels. Dividing by 4
    // gives the step between rows in pixels.
    const int stride = cairo_image_surface_get_stride(surface_) / 4;
    // Each pass takes half the radius because three add up; a radius of 9 gives 4, a window of 9
    // pixels.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, width_, height_, 1, stride, r);
        boxPass(px, height_, width_, stride, 1, r);
    }
    cairo_surface_mark_dirty(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace assetgen
