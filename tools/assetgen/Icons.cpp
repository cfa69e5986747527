// Flat vector icons for buttons and the coin.
#include "tools/assetgen/Icons.h"

#include <cmath>

namespace assetgen {

using namespace paint;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Strokes the path built so far with round ends and corners. The caps add half the width beyond
// each end point, so the icons keep their end points inside the box by at least that much.
// cairo_stroke empties the path, so the next shape starts from nothing, but width, cap, join and
// colour stay set on the context.
void strokeWith(cairo_t* cr, Rgb c, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, c);
    cairo_stroke(cr);
}
}  // namespace

// Both diagonals go into one path and are stroked together. With s = 100 the ends lie 32 from the
// centre on each axis and the 17 wide pen adds 8.5, so the arms reach 40.5.
void Icons::cross(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    double d = s * 0.32;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    strokeWith(cr, c, s * 0.17);
}

void Icons::plus(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    double d = s * 0.36;
    cairo_move_to(cr, cx - d, cy);
    cairo_line_to(cr, cx + d, cy);
    cairo_move_to(cr, cx, cy - d);
    cairo_line_to(cr, cx, cy + d);
    strokeWith(cr, c, s * 0.18);
}

// The roof is a stroked line and the house below it a filled outline with a door notch 0.16 s
// wide. The body's peak stops at 0.3 s, below the roof line at 0.42 s, which leaves a thin gap at
// the ridge that closes towards the walls.
void Icons::home(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.02);
    cairo_line_to(cr, cx, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.02);
    strokeWith(cr, c, s * 0.11);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.08);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.38);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.38);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.08);
    cairo_line_to(cr, cx, cy - s * 0.3);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill(cr);
}

// An open ring with an arrowhead at its start. Angles run clockwise on the screen because y points
// down: the arc sweeps 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees near the top.
void Icons::replay(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // Without a new sub-path cairo_arc would draw a line from any current point to the start of
    // the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, s * 0.34, -kPi * 0.35, kPi * 1.45);
    strokeWith(cr, c, s * 0.12);
    // The same angle and radius as the arc's start, so the arrowhead stays attached; change them
    // together.
    double a = -kPi * 0.35, x = cx + std::cos(a) * s * 0.34, y = cy + std::sin(a) * s * 0.34;
    cairo_move_to(cr, x + s * 0.2, y - s * 0.08);
    cairo_line_to(cr, x - s * 0.02, y + s * 0.2);
    cairo_line_to(cr, x - s * 0.12, y - s * 0.14);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill(cr);
}

void Icons::gear(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_sub_path(cr);
    const int teeth = 8;
    // Four points per tooth, 11.25 degrees apart: two on the outer radius, then two on the inner
    // one. So i = 0 and 1 make the top of a tooth, i = 2 and 3 the valley after it.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * kPi / (teeth * 4);
        double r = (i % 4 < 2) ? s * 0.46 : s * 0.34;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, s * 0.15);
    // The hub lies inside the toothed outline, so under the even-odd rule it is covered twice and
    // stays open as a hole. The rule is set back afterwards because it would otherwise apply to
    // later fills on this context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    source(cr, c);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Cup, stem and foot are one filled outline, symmetrical about cx. The last curve ends on the
// first point, so the path needs no explicit close.
void Icons::trophy(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.3, cy, cx + s * 0.15, cy + s * 0.1, cx + s * 0.06, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.1, cx - s * 0.3, cy, cx - s * 0.3, cy - s * 0.4);
    source(cr, c);
    cairo_fill(cr);
    // The handles are half circles centred on the rim's ends: side -1 takes the left half, from
    // pi/2 to 3 pi/2, and side 1 the right half. With the pen they reach 0.465 s from the centre.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.22, s * 0.13, side < 0 ? kPi * 0.5 : -kPi * 0.5,
                  side < 0 ? kPi * 1.5 : kPi * 0.5);
        strokeWith(cr, c, s * 0.07);
    }
}

// A glyph, not a path built here, so its shape follows the font that the text helper selects.
void Icons::question(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    TextStyle ts;
    ts.size = s * 0.95;
    ts.colour = c;
    text(cr, "?", cx, cy, ts);
}

// The offsets in p are fractions of s. One line runs through the three nodes with the middle entry
// as the elbow; the discs come afterwards and cover its ends and its bend.
void Icons::share(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double p[3][2] = {{0.28, -0.3}, {-0.28, 0}, {0.28, 0.3}};
    cairo_move_to(cr, cx + p[0][0] * s, cy + p[0][1] * s);
    cairo_line_to(cr, cx + p[1][0] * s, cy + p[1][1] * s);
    cairo_line_to(cr, cx + p[2][0] * s, cy + p[2][1] * s);
    strokeWith(cr, c, s * 0.08);
    for (const auto& q : p) {
        circle(cr, cx + q[0] * s, cy + q[1] * s, s * 0.13);
        source(cr, c);
        cairo_fill(cr);
    }
}

// The lid's lower edge, -0.26 + 0.16 = -0.1, is exactly the box's upper edge, so the two
// rectangles meet without a gap. Each half of the bow is a curve that leaves the middle of the lid
// and returns to the same point.
void Icons::gift(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    roundRect(cr, cx - s * 0.36, cy - s * 0.1, s * 0.72, s * 0.5, s * 0.05);
    roundRect(cr, cx - s * 0.42, cy - s * 0.26, s * 0.84, s * 0.16, s * 0.04);
    source(cr, c);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy - s * 0.26);
        cairo_curve_to(cr, cx + side * s * 0.1, cy - s * 0.5, cx + side * s * 0.35, cy - s * 0.48, cx,
                       cy - s * 0.26);
        strokeWith(cr, c, s * 0.07);
    }
}

void Icons::shirt(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx - s * 0.14, cy - s * 0.4);
    // The neckline. Its control points lie 0.1 s below its ends, but a curve of this kind covers
    // just three quarters of that, so the collar dips by 0.075 s.
    cairo_curve_to(cr, cx - s * 0.08, cy - s * 0.3, cx + s * 0.08, cy - s * 0.3, cx + s * 0.14, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.33, cy);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.06);
    cairo_line_to(cr, cx + s * 0.24, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.24, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.24, cy - s * 0.06);
    cairo_line_to(cr, cx - s * 0.33, cy);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.22);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill(cr);
}

// Six corners, nearly symmetrical under a half turn: the long upper left edge and the long lower
// right edge are joined by two short horizontal steps.
void Icons::bolt(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx + s * 0.08, cy - s * 0.46);
    cairo_line_to(cr, cx - s * 0.26, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.46);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.08);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill(cr);
}

// The round join softens the elbow, and the pen takes the long arm out to 0.38 + 0.08 = 0.46 s.
void Icons::check(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx - s * 0.34, cy);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.38, cy - s * 0.3);
    strokeWith(cr, c, s * 0.16);
}

void Icons::chat(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.1, cy - s * 0.08);
    // Scaling a unit circle gives an ellipse. cairo_restore brings back the old scale but leaves
    // the path as it is, so the tail below can be added in ordinary coordinates.
    cairo_scale(cr, s * 0.3, s * 0.25);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 0.36, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.12);
    cairo_close_path(cr);
    source(cr, c);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.18, cy + s * 0.12);
    cairo_scale(cr, s * 0.24, s * 0.2);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    // The second bubble overlaps the first and is slightly transparent, which keeps the two apart
    // although they share one colour.
    source(cr, c, 0.8);
    cairo_fill(cr);
    for (int i = -1; i <= 1; i += 2) {
        circle(cr, cx - s * 0.1 + i * s * 0.1, cy - s * 0.12, s * 0.035);
        // The two dots sit on a bubble of colour c, so they need a darker shade to be seen.
        source(cr, darken(c, 0.7));
        cairo_fill(cr);
    }
}

void Icons::aperture(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const Rgb colours[6] = {hex(0xff5a5a), hex(0xffb13b), hex(0xffe14d),
                            hex(0x4cd964), hex(0x3bb0ff), hex(0xa66bff)};
    for (int i = 0; i < 6; ++i) {
        double a0 = i * kPi / 3, a1 = a0 + kPi / 3;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, s * 0.42, a0, a1);
        cairo_close_path(cr);
        // A nearly white c stands for the coloured version: {1, 1, 1} gives six different wedges,
        // while a grey of 0.59 paints all six in that grey. Blue is not tested, so a pale yellow
        // also gets the colours. The hub is white in both cases.
        source(cr, c.r > 0.9 && c.g > 0.9 ? colours[i] : c, 0.95);
        cairo_fill(cr);
    }
    circle(cr, cx, cy, s * 0.14);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
}

void Icons::star(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // The paint:: prefix is needed: inside this class the plain name star finds Icons::star, which
    // takes other arguments. The centre is lowered a little because the lower points of a
    // five-pointed star reach less far than the top one.
    paint::star(cr, cx, cy + s * 0.04, s * 0.46, s * 0.2, 5, 0);
    source(cr, c);
    cairo_fill(cr);
}

// Each pass draws one sword, mirrored by the sign of side. The guard runs from (0.1, 0.34) to
// (0.34, 0.1), so its middle (0.22, 0.22) is the end of the blade, and the grip continues on the
// same diagonal.
void Icons::swords(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx - side * s * 0.36, cy - s * 0.36);
        cairo_line_to(cr, cx + side * s * 0.22, cy + s * 0.22);
        strokeWith(cr, c, s * 0.09);
        cairo_move_to(cr, cx + side * s * 0.1, cy + s * 0.34);
        cairo_line_to(cr, cx + side * s * 0.34, cy + s * 0.1);
        strokeWith(cr, c, s * 0.08);
        cairo_move_to(cr, cx + side * s * 0.28, cy + s * 0.28);
        cairo_line_to(cr, cx + side * s * 0.4, cy + s * 0.4);
        strokeWith(cr, c, s * 0.1);
    }
}

// Traces the lemniscate x = a cos t / (1 + sin² t), y = x sin t, with a = 0.42 s in 80 steps. At i
// = 20 and i = 60 the curve passes through the centre, where the two loops cross.
void Icons::infinity(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // The loop begins with cairo_line_to, which acts as a move only while there is no current
    // point; a leftover path would be joined to the curve.
    cairo_new_path(cr);
    for (int i = 0; i <= 80; ++i) {
        double t = i * 2 * kPi / 80;
        double d = 1 + std::sin(t) * std::sin(t);
        cairo_line_to(cr, cx + s * 0.42 * std::cos(t) / d, cy + s * 0.42 * std::sin(t) * std::cos(t) / d);
    }
    cairo_close_path(cr);
    strokeWith(cr, c, s * 0.1);
}

void Icons::note(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx - s * 0.12, cy + s * 0.25);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.18);
    // Both stems and the beam are one line, so the corners are rounded together.
    strokeWith(cr, c, s * 0.07);
    for (double x : {-0.22, 0.2}) {
        cairo_save(cr);
        // The left head hangs lower than the right one, as its stem does. Each ellipse is wide
        // enough to cover the foot of its stem: the left spans -0.34 to -0.1 s around the stem at
        // -0.12 s.
        cairo_translate(cr, cx + x * s, cy + (x < 0 ? 0.27 : 0.2) * s);
        cairo_scale(cr, s * 0.12, s * 0.09);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        source(cr, c);
        cairo_fill(cr);
    }
}

// Discs of radius 0.1 s at steps of 0.3 s leave gaps of 0.1 s between them.
void Icons::dots(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    for (int i = -1; i <= 1; ++i) {
        circle(cr, cx + i * s * 0.3, cy, s * 0.1);
        source(cr, c);
        cairo_fill(cr);
    }
}

void Icons::globe(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    circle(cr, cx, cy, s * 0.4);
    strokeWith(cr, c, s * 0.07);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s * 0.17, s * 0.4);
    circle(cr, 0, 0, 1);
    // The scale is dropped before stroking. Under it the pen would be squeezed as well, and the
    // meridian would be thinner at its sides than at its top and bottom.
    cairo_restore(cr);
    strokeWith(cr, c, s * 0.06);
    cairo_move_to(cr, cx - s * 0.4, cy);
    cairo_line_to(cr, cx + s * 0.4, cy);
    strokeWith(cr, c, s * 0.06);
}

// Built from back to front, each layer covering part of the one before. The dark disc lies 0.08 r
// lower than the face, so just a crescent of it shows as the coin's edge, and the whole picture
// reaches 1.08 r below cy.
void Icons::coin(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy + r * 0.08, r);
    source(cr, hex(0xa0620a));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    // The gradient runs from the upper left to the lower right, in line with the gloss added last
    // near the upper left.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    stop(g, 0, hex(0xfff3a6));
    stop(g, 0.45, hex(0xffc93c));
    stop(g, 1, hex(0xd98a0b));
    fillWith(cr, g);
    circle(cr, cx, cy, r * 0.74);
    cairo_set_line_width(cr, r * 0.1);
    source(cr, hex(0xe09a14));
    cairo_stroke(cr);
    paint::star(cr, cx, cy + r * 0.03, r * 0.45, r * 0.2, 5, 0);
    source(cr, hex(0xfff7c8));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.45);
    cairo_scale(cr, r * 0.35, r * 0.18);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    source(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
}

}  // namespace assetgen
