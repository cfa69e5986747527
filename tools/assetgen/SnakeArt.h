// Draws snake heads and body segments of every skin (pointing up, the game's heading for rotation 0),
// and composes them into the shop's previews and pattern strips.
#pragma once

#include <cairo.h>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/SkinBook.h"

namespace assetgen {

class SnakeArt {
public:
    static constexpr int kHeadSize = 104;  // head picture, pixels
    static constexpr int kBodySize = 88;   // body picture, pixels

    static Canvas head(const Skin& skin);
    static Canvas body(const Skin& skin, int variant);
    static Canvas preview(const Skin& skin);  // "player%02d.png": a coiled snake, head up
    static Canvas lines(const Skin& skin);    // "lines%02d.png": the skin's segment sequence

    // Drawing on any context, centred at (cx, cy) with radius r; used by the pictures above and
    // by the illustrations of other screens.
    static void drawSegment(cairo_t* cr, const Skin& skin, int variant, double cx, double cy, double r);
    static void drawHead(cairo_t* cr, const Skin& skin, double cx, double cy, double r);
    // A whole snake along a sine curve from (x0, y0) upward-right, for illustrations.
    static void drawSnake(cairo_t* cr, const Skin& skin, double x0, double y0, double angle, int segments,
                          double r, double wave);

private:
    static void pattern(cairo_t* cr, const Skin& skin, int variant, double cx, double cy, double r);
    static void eyes(cairo_t* cr, const Skin& skin, double cx, double cy, double r);
    static void extraBehind(cairo_t* cr, const Skin& skin, double cx, double cy, double r);
    static void extraFront(cairo_t* cr, const Skin& skin, double cx, double cy, double r);
};

}  // namespace assetgen
