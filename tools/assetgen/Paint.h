// Drawing helpers shared by every picture recipe: colours, rounded shapes, gloss, glow, text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

namespace paint {

Rgb hex(uint32_t rgb);
// Parses "#rrggbb"; black when malformed.
Rgb parse(const std::string& text);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);
void source(cairo_t* cr, Rgb c, double alpha = 1.0);
void stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Fills the current path with the pattern (keepPath: the path stays, for a stroke), then
// releases the pattern.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern, bool keepPath = false);
// Paints through the current clip with the pattern, then releases the pattern.
void paintWith(cairo_t* cr, cairo_pattern_t* pattern);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);

// Fills the current path with a vertical gradient from top to bottom colour (keeps the path).
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Soft blurred copy of a shape painted under whatever is drawn next (shadow or glow).
void softShape(Canvas& target, const std::function<void(cairo_t*)>& shape, Rgb colour, double alpha,
               int blurRadius, double dx = 0, double dy = 0);
// A white highlight across the upper part of a rounded rectangle, the glass look of buttons.
void glossBand(cairo_t* cr, double x, double y, double w, double h, double r, double strength);
// A soft ring of light fading from `inner` to nothing at `outer`.
void halo(cairo_t* cr, double cx, double cy, double inner, double outer, Rgb colour, double alpha);
// An elliptical glow fading outward from the centre.
void glowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb colour, double alpha);
// Fills the current path (kept) with a ball-like gradient lit from the upper left.
void litFill(cairo_t* cr, double cx, double cy, double r, Rgb colour, double light);
// Darkens toward the rim of a ball (paints through the current clip).
void rimShade(cairo_t* cr, double cx, double cy, double inner, double outer, double alpha);
// Shaded sphere: radial body gradient, rim darkening and a specular spot.
void sphere(cairo_t* cr, double cx, double cy, double r, Rgb colour);

enum class Align { Left, Centre, Right };
struct TextStyle {
    double size = 32;
    Rgb colour{1, 1, 1};
    double alpha = 1;
    bool bold = true;
    double outline = 0;  // stroke width in pixels, 0 for none
    Rgb outlineColour{0, 0, 0};
    Align align = Align::Centre;
};
// Draws one line of text with its vertical centre at y; answers its width.
double text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style);
double textWidth(cairo_t* cr, const std::string& utf8, double size, bool bold);

}  // namespace paint
}  // namespace assetgen
