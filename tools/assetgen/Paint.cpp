// Cairo helpers used by every recipe: colours, rounded shapes, gradients, glows, gloss and text
// (WenQuanYi through fontconfig).
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {
namespace paint {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Chinese text comes from the WenQuanYi family that the build also ships as the game's fonts.
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
}  // namespace

Rgb hex(uint32_t rgb) {
    // Each byte becomes a share of 255, the 0 to 1 range cairo expects: 0xff8000 gives r 1, g
    // 128/255 (about 0.5) and b 0.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Rgb parse(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return {};
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12x456" leaves end on the
    // x and the result is black.
    if (*end != '\0') return {};
    return hex(static_cast<uint32_t>(v));
}

Rgb mix(Rgb a, Rgb b, double t) {
    // t is not clamped: 0 gives a, 1 gives b, and a value outside that range runs past the two
    // colours.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darken(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void source(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
void stop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void fillWith(cairo_t* cr, cairo_pattern_t* pattern, bool keepPath) {
    cairo_set_source(cr, pattern);
    if (keepPath) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so this drops the caller's. A pattern
    // passed in here must not be used or destroyed again by the caller.
    cairo_pattern_destroy(pattern);
}

void paintWith(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capping the radius at half the shorter side keeps the corners from overlapping; a 44-high
    // bar with radius 22 gets fully round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // first arc.
    cairo_new_sub_path(cr);
    // Just the corners are drawn. cairo_arc joins each arc to the end of the one before with a
    // straight line, and those lines form the sides, so the order of the four arcs matters.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        double a = rotation + 2 * kPi * i / sides;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate in half steps, and the quarter turn back puts the first tip
        // at the top. With 5 points there are 10 corners, 36 degrees apart.
        double a = rotation - kPi / 2 + kPi * i / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    stop(p, 0, top, alpha);
    stop(p, 1, bottom, alpha);
    fillWith(cr, p, true);
}

void softShape(Canvas& target, const std::function<void(cairo_t*)>& shape, Rgb colour, double alpha,
               int blurRadius, double dx, double dy) {
    // The scratch canvas has the target's size, so the shape uses the target's pixel coordinates.
    // The callback should just build a path, since the colour and fill are applied here; a fill
    // rule it sets on the context stays in force for that fill.
    Canvas tmp(target.width(), target.height());
    cairo_t* t = tmp.cr();
    cairo_translate(t, dx, dy);
    shape(t);
    source(t, colour, alpha);
    cairo_fill(t);
    tmp.blur(blurRadius);
    cairo_set_source_surface(target.cr(), tmp.surface(), 0, 0);
    cairo_paint(target.cr());
}

void glossBand(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    // The band is inset so that the button's edge stays visible around it, and the max keeps the
    // radius from going negative when r is below 2.
    roundRect(cr, x + 3, y + 2, w - 6, h * 0.48, std::max(0.0, r - 2));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55 * strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05 * strength);
    fillWith(cr, p);
    cairo_restore(cr);
}

void halo(cairo_t* cr, double cx, double cy, double inner, double outer, Rgb colour, double alpha) {
    // Cairo extends the end stops of a gradient, so everything within `inner` is filled evenly at
    // full alpha. Whatever belongs in the middle has to be drawn after the halo.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
    stop(g, 0, colour, alpha);
    stop(g, 1, colour, 0);
    circle(cr, cx, cy, outer);
    fillWith(cr, g);
}

void glowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb colour, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling turns the unit circle and its gradient into the ellipse together. Neither rx nor ry
    // may be 0, because a zero scale puts the cairo context into an error state.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    stop(g, 0, colour, alpha);
    stop(g, 0.7, colour, alpha * 0.33);
    stop(g, 1, colour, 0);
    circle(cr, 0, 0, 1);
    fillWith(cr, g);
    cairo_restore(cr);
}

void litFill(cairo_t* cr, double cx, double cy, double r, Rgb colour, double light) {
    // The small start circle sits up and left of the centre, which moves the light there. The end
    // circle is 8 percent larger than the ball, so the darkest stop falls just outside the rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.38, r * 0.1, cx, cy, r * 1.08);
    stop(g, 0, lighten(colour, light));
    stop(g, 0.6, colour);
    stop(g, 1, darken(colour, 0.25));
    fillWith(cr, g, true);
}

void rimShade(cairo_t* cr, double cx, double cy, double inner, double outer, double alpha) {
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, alpha);
    // Beyond `outer` the gradient stays at full alpha, so the caller needs a clip in place, or the
    // whole surface around the ball is darkened.
    paintWith(cr, rim);
}

void sphere(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    stop(body, 0, lighten(colour, 0.55));
    stop(body, 0.45, colour);
    stop(body, 1, darken(colour, 0.45));
    circle(cr, cx, cy, r);
    fillWith(cr, body);
    // The spot's centre is about 0.57r from the ball's, so with its radius of 0.45r it reaches
    // 1.02r. It crosses the rim just where its alpha is almost 0.
    cairo_pattern_t* spot =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.45, 0, cx - r * 0.35, cy - r * 0.45, r * 0.45);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
    circle(cr, cx - r * 0.35, cy - r * 0.45, r * 0.45);
    fillWith(cr, spot);
}

double textWidth(cairo_t* cr, const std::string& utf8, double size, bool bold) {
    cairo_save(cr);
    // The font choice has to match the one in text(), or measured and drawn widths differ. The
    // result is the advance, which leaves out any outline.
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

double text(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    double left = x;
    if (style.align == Align::Centre) left = x - ext.x_advance / 2;
    if (style.align == Align::Right) left = x - ext.x_advance;
    // Font-wide metrics are used instead of the line's own glyphs, so different strings at the
    // same y share a baseline. With ascent 30 and descent 8 the baseline lies 11 below y, and the
    // line box runs from y - 19 to y + 19.
    double baseline = y + (fext.ascent - fext.descent) / 2;
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, utf8.c_str());
    if (style.outline > 0) {
        source(cr, style.outlineColour, style.alpha);
        // A stroke is centred on the glyph edge and the fill then covers its inner half, so a
        // doubled width leaves `outline` pixels showing outside. The stroke has to come before the
        // fill for this to work.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    source(cr, style.colour, style.alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    return ext.x_advance;
}

}  // namespace paint
}  // namespace assetgen
