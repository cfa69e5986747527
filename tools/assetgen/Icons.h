// Flat icons drawn into buttons (cross, home, gear, trophy...) and the gold coin; each fits a
// square box of the given size centred at (cx, cy).
#pragma once

#include <cairo.h>

#include <functional>

#include "tools/assetgen/Paint.h"

namespace assetgen {

using IconFn = std::function<void(cairo_t*, double cx, double cy, double size, Rgb colour)>;

// Stateless drawing functions. Except for coin they match IconFn, so they can be handed over as
// values. They draw at once on the given context and leave its colour and line settings changed.
// Call them with an empty path: most begin with a plain move, which would keep earlier outlines
// and paint them along with the icon.
class Icons {
public:
    static void cross(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void plus(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void home(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void replay(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void gear(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void trophy(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void question(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void share(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void gift(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void shirt(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void bolt(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void check(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void chat(cairo_t* cr, double cx, double cy, double size, Rgb c);
    // The colour works as a switch here: a nearly white one selects six fixed colours, others tint
    // the wedges.
    static void aperture(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void star(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void swords(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void infinity(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void note(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void dots(cairo_t* cr, double cx, double cy, double size, Rgb c);
    static void globe(cairo_t* cr, double cx, double cy, double size, Rgb c);
    // Takes a radius, not a box size, and brings its own colours. The edge below the face makes it
    // slightly taller than 2 r.
    static void coin(cairo_t* cr, double cx, double cy, double r);
};

}  // namespace assetgen
