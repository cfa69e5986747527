// Snake pictures: body patterns per skin, lit segments, heads with eyes and decorations, and the
// composed previews. Everything is drawn pointing up, the game's heading at rotation 0.
#include "tools/assetgen/SnakeArt.h"

#include <cmath>

#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Segment colour: two-colour skins alternate between their base and third colour.
Rgb fillOf(const Skin& s, int variant) {
    // In a dual skin variant 2 takes the base colour and the other variants the third, so a body
    // that alternates variants changes colour from segment to segment. The head also uses the
    // third colour.
    if (s.pattern == "dual") return variant == 2 ? s.base : s.third;
    return s.base;
}

// Small deterministic hash for scattered details (stars, sprinkles).
double hash01(int a, int b) {
    // Unsigned arithmetic wraps by definition, where the same products in int could overflow. The
    // low 16 bits divided by 65535 give a value from 0 to 1 inclusive, and equal inputs repeat it,
    // so a picture comes out the same on every run.
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

void fillCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, double a = 1) {
    circle(cr, cx, cy, r);
    source(cr, c, a);
    cairo_fill(cr);
}

// Adds a closed band to the path without painting it, so a caller can collect several and fill
// them at once. The ends reach 1.1 r, past the circle, and rely on the caller's clip. Both long
// edges bend the same way, which keeps the thickness even; a bend of 0 gives a straight band.
void wavyBand(cairo_t* cr, double cx, double cy, double r, double y, double thick, double bend) {
    cairo_move_to(cr, cx - r * 1.1, cy + y - thick / 2);
    cairo_curve_to(cr, cx - r * 0.4, cy + y - thick / 2 - bend, cx + r * 0.4, cy + y - thick / 2 + bend,
                   cx + r * 1.1, cy + y - thick / 2);
    cairo_line_to(cr, cx + r * 1.1, cy + y + thick / 2);
    cairo_curve_to(cr, cx + r * 0.4, cy + y + thick / 2 + bend, cx - r * 0.4, cy + y + thick / 2 - bend,
                   cx - r * 1.1, cy + y + thick / 2);
    cairo_close_path(cr);
}

}  // namespace

// Paints just the details over a fill that is already there; a name that matches no branch leaves
// the plain colour. Several branches draw past r, so the caller must have clipped to its outline.
// Line width and cap are left changed, and the callers' save and restore undo that.
void SnakeArt::pattern(cairo_t* cr, const Skin& s, int variant, double cx, double cy, double r) {
    const std::string& p = s.pattern;
    if (p == "stripe") {
        wavyBand(cr, cx, cy, r, 0, r * 0.42, 0);
        source(cr, s.accent, 0.95);
        cairo_fill(cr);
        wavyBand(cr, cx, cy, r, 0, r * 0.14, 0);
        source(cr, s.third, 0.8);
        cairo_fill(cr);
    } else if (p == "spots") {
        fillCircle(cr, cx - r * 0.38, cy - r * 0.3, r * 0.22, s.accent, 0.85);
        fillCircle(cr, cx + r * 0.42, cy - r * 0.05, r * 0.17, s.accent, 0.85);
        fillCircle(cr, cx - r * 0.05, cy + r * 0.45, r * 0.2, s.accent, 0.85);
    } else if (p == "ring") {
        circle(cr, cx, cy, r * 0.62);
        cairo_set_line_width(cr, r * 0.2);
        source(cr, s.accent);
        cairo_stroke(cr);
        fillCircle(cr, cx, cy, r * 0.22, s.third, 0.9);
    } else if (p == "gradient") {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        stop(g, 0, s.third, 0.6);
        // Zero alpha at this stop lets the plain fill show through between the bright centre and
        // the accent rim.
        stop(g, 0.55, s.base, 0);
        stop(g, 1, s.accent, 0.95);
        circle(cr, cx, cy, r);
        fillWith(cr, g);
    } else if (p == "stars") {
        star(cr, cx, cy + r * 0.05, r * 0.45, r * 0.2, 5, 0);
        source(cr, s.accent);
        cairo_fill(cr);
        star(cr, cx - r * 0.55, cy - r * 0.45, r * 0.16, r * 0.07, 4, 0.3);
        star(cr, cx + r * 0.55, cy + r * 0.5, r * 0.13, r * 0.06, 4, 0.1);
        source(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    } else if (p == "tiger") {
        for (int i = -1; i <= 1; ++i) {
            double y = i * r * 0.55;
            // A stripe from each side, tapering towards the middle; the right one mirrors the left.
            for (double side : {-1.0, 1.0}) {
                // The signed half-width mirrors every x offset, so one set of curves serves both
                // sides. The tips stop 0.15 r short of the middle and the rows are 0.55 r apart,
                // so the six stripes stay separate in the single fill below.
                const double w = side * r;
                cairo_move_to(cr, cx + w * 1.1, cy + y - r * 0.14);
                cairo_curve_to(cr, cx + w * 0.6, cy + y - r * 0.1, cx + w * 0.35, cy + y, cx + w * 0.15,
                               cy + y);
                cairo_curve_to(cr, cx + w * 0.35, cy + y + r * 0.08, cx + w * 0.6, cy + y + r * 0.2,
                               cx + w * 1.1, cy + y + r * 0.16);
                cairo_close_path(cr);
            }
        }
        source(cr, s.accent, 0.92);
        cairo_fill(cr);
        circle(cr, cx, cy, r * 0.28);
        source(cr, s.third, 0.35);
        cairo_fill(cr);
    } else if (p == "zebra") {
        for (int i = -2; i <= 2; ++i) {
            // Odd rows bend one way and even rows the other. The test is for non-zero because -1 %
            // 2 is -1 in C++, so row -1 still counts as odd.
            wavyBand(cr, cx, cy, r, i * r * 0.42, r * 0.17, (i % 2 ? 1 : -1) * r * 0.25);
        }
        source(cr, s.accent, 0.95);
        cairo_fill(cr);
    } else if (p == "leopard") {
        const double spots[][3] = {
            {-0.4, -0.35, 0.2}, {0.35, -0.4, 0.17}, {0.05, 0.1, 0.2}, {-0.45, 0.4, 0.16}, {0.5, 0.35, 0.18}};
        for (const auto& sp : spots) {
            circle(cr, cx + sp[0] * r, cy + sp[1] * r, sp[2] * r);
            cairo_set_line_width(cr, r * 0.09);
            source(cr, s.accent, 0.9);
            // The path is kept for the fill, which then covers the inner half of the line. The
            // accent ring stays strongest in its outer half, about 0.045 r wide.
            cairo_stroke_preserve(cr);
            source(cr, darken(s.base, 0.2), 0.8);
            cairo_fill(cr);
        }
    } else if (p == "galaxy") {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx + r * 0.2, cy + r * 0.1, 0, cx, cy, r);
        stop(g, 0, s.third, 0.85);
        stop(g, 0.6, s.third, 0.25);
        stop(g, 1, s.base, 0);
        circle(cr, cx, cy, r);
        fillWith(cr, g);
        for (int i = 0; i < 9; ++i) {
            // The square root spreads the dots evenly over the disc; a plain random distance would
            // crowd them at the centre. The variant enters the angle but not distance or size, so
            // variants show the same dots at other angles. At most 0.8 r plus a 0.065 r radius,
            // they stay inside the circle.
            double a = hash01(variant * 31 + i, 7) * 2 * kPi, d = std::sqrt(hash01(i, 11)) * r * 0.8;
            fillCircle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * (0.025 + 0.04 * hash01(i, 3)),
                       s.accent);
        }
    } else if (p == "scales") {
        cairo_set_line_width(cr, r * 0.07);
        for (int row = -2; row <= 2; ++row)
            for (int col = -2; col <= 2; ++col) {
                // Odd rows shift by 0.25 r, half the column spacing, so each scale sits between
                // two of the row above, like bricks.
                double x = cx + col * r * 0.5 + (row % 2 ? r * 0.25 : 0), y = cy + row * r * 0.36;
                cairo_new_sub_path(cr);
                // With y growing downward, the angles 0 to pi trace the lower half of the circle,
                // so the scale edges bulge toward the tail.
                cairo_arc(cr, x, y, r * 0.26, 0, kPi);
                source(cr, s.third, 0.75);
                cairo_stroke(cr);
            }
        roundRect(cr, cx - r * 0.22, cy - r, r * 0.44, 2 * r, r * 0.2);
        source(cr, s.accent, 0.75);
        cairo_fill(cr);
    } else if (p == "dual") {
        circle(cr, cx, cy, r * 0.78);
        cairo_set_line_width(cr, r * 0.1);
        source(cr, s.accent, 0.9);
        cairo_stroke(cr);
    } else if (p == "fire") {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy + r * 0.3, 0, cx, cy, r);
        stop(g, 0, s.accent, 1);
        stop(g, 0.45, s.third, 0.9);
        stop(g, 1, s.base, 0);
        circle(cr, cx, cy, r);
        fillWith(cr, g);
        // The flame starts at a tip 0.7 r above the centre, runs down the right side to 0.55 r
        // below it and returns up the left with mirrored control points, ending where it began.
        cairo_move_to(cr, cx, cy - r * 0.7);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.1, cx + r * 0.35, cy + r * 0.5, cx, cy + r * 0.55);
        cairo_curve_to(cr, cx - r * 0.35, cy + r * 0.5, cx - r * 0.5, cy - r * 0.1, cx, cy - r * 0.7);
        source(cr, lighten(s.accent, 0.5), 0.7);
        cairo_fill(cr);
    } else if (p == "ice") {
        cairo_set_line_width(cr, r * 0.06);
        source(cr, s.accent, 0.85);
        for (int i = 0; i < 6; ++i) {
            // Six spokes at 60 degree steps starting from 30 degrees, so one points straight down
            // and one straight up, along the snake's heading. They share a single stroke after the
            // loop.
            double a = i * kPi / 3 + kPi / 6;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        cairo_stroke(cr);
        polygon(cr, cx, cy, r * 0.45, 6, kPi / 6);
        source(cr, s.accent, 0.35);
        cairo_fill_preserve(cr);
        source(cr, s.third, 0.9);
        cairo_stroke(cr);
    } else if (p == "candy") {
        cairo_set_line_width(cr, r * 0.22);
        // With no current point, cairo treats the first line_to as a move_to. A leftover point
        // would be joined to the spiral by a stray line.
        cairo_new_path(cr);
        for (int i = 0; i <= 60; ++i) {
            // Angle and distance grow together: 1.6 turns while the radius goes from 0 to r, so
            // step 30 lies at r / 2 after 0.8 of a turn. Variant 2 starts half a turn later, which
            // sets it apart from the other variants.
            double t = i / 60.0, a = t * 3.2 * kPi + (variant == 2 ? kPi : 0), d = t * r;
            cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        }
        source(cr, s.accent, 0.9);
        cairo_stroke(cr);
    } else if (p == "metal") {
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        stop(g, 0, s.accent, 0.9);
        stop(g, 0.35, s.base, 0.1);
        stop(g, 0.55, s.accent, 0.7);
        stop(g, 0.75, s.third, 0.6);
        stop(g, 1, s.third, 0.9);
        circle(cr, cx, cy, r);
        fillWith(cr, g);
        circle(cr, cx, cy, r * 0.7);
        cairo_set_line_width(cr, r * 0.06);
        source(cr, s.third, 0.7);
        cairo_stroke(cr);
    } else if (p == "lava") {
        cairo_set_line_width(cr, r * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Each row holds a start and an end point as fractions of r. Four of the five cracks meet
        // at (-0.1, 0.05), so moving that joint means changing all four rows.
        const double cracks[][4] = {{-0.8, -0.3, -0.1, 0.05},
                                    {-0.1, 0.05, 0.5, -0.5},
                                    {-0.1, 0.05, 0.3, 0.75},
                                    {0.3, 0.3, 0.85, 0.2},
                                    {-0.5, 0.6, -0.1, 0.05}};
        for (const auto& c : cracks) {
            cairo_move_to(cr, cx + c[0] * r, cy + c[1] * r);
            cairo_line_to(cr, cx + c[2] * r, cy + c[3] * r);
        }
        source(cr, s.third, 0.55);
        // The wide faint stroke goes down before the narrow solid one. With widths of 0.22 r and
        // 0.08 r, a glow of 0.07 r remains on each side of a crack.
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke_preserve(cr);
        for (const auto& c : cracks) {
            cairo_move_to(cr, cx + c[0] * r, cy + c[1] * r);
            cairo_line_to(cr, cx + c[2] * r, cy + c[3] * r);
        }
        cairo_set_line_width(cr, r * 0.08);
        source(cr, s.accent);
        cairo_stroke(cr);
    } else if (p == "neon") {
        circle(cr, cx, cy, r * 0.66);
        cairo_set_line_width(cr, r * 0.24);
        source(cr, s.accent, 0.3);
        // Keeping the path lets the same circle be stroked twice, first as a wide faint glow and
        // then as the thin bright tube on top.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, r * 0.1);
        source(cr, s.accent);
        cairo_stroke(cr);
        fillCircle(cr, cx, cy, r * 0.22, s.third, variant == 1 ? 1 : 0.8);
    } else if (p == "camo") {
        const double blobs[][4] = {{-0.45, -0.35, 0.35, 0.25},
                                   {0.4, -0.3, 0.3, 0.22},
                                   {0.1, 0.4, 0.4, 0.24},
                                   {-0.55, 0.45, 0.25, 0.2},
                                   {0.1, -0.05, 0.2, 0.14}};
        int i = 0;
        for (const auto& b : blobs) {
            // Each row gives centre and half-axes as fractions of r. The unit circle becomes an
            // ellipse through the scale; the path keeps that shape after the restore, so the fill
            // runs with the normal transform back in place.
            cairo_save(cr);
            cairo_translate(cr, cx + b[0] * r, cy + b[1] * r);
            cairo_scale(cr, b[2] * r, b[3] * r);
            circle(cr, 0, 0, 1);
            cairo_restore(cr);
            source(cr, (i++ % 2) ? s.third : s.accent, 0.9);
            cairo_fill(cr);
        }
    } else if (p == "sprinkle") {
        cairo_new_path(cr);
        for (int i = 0; i <= 12; ++i) {
            // The radius alternates between 0.52 r at even points and 0.72 r at odd ones, giving
            // an edge with six bumps. Point 12 is even and a full turn on, so it falls on point 0.
            double a = i * 2 * kPi / 12, d = r * (0.62 + 0.1 * ((i % 2) ? 1 : -1));
            cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        }
        cairo_close_path(cr);
        source(cr, s.accent, 0.95);
        cairo_fill(cr);
        const Rgb colours[] = {hex(0xffffff), hex(0x5ad1ff), hex(0xffe14d), hex(0x7cff6b)};
        cairo_set_line_width(cr, r * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 8; ++i) {
            // Sprinkle centres stay within 0.5 r, just inside the icing's inner radius of 0.52 r.
            // The variant changes the angles alone, so distance and tilt are shared between
            // variants.
            double a = hash01(i, variant) * 2 * kPi, d = std::sqrt(hash01(i, 5)) * r * 0.5;
            // A tilt between 0 and pi covers every direction, since a short line looks the same
            // after half a turn.
            double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d, t = hash01(i, 9) * kPi;
            cairo_move_to(cr, x - std::cos(t) * r * 0.08, y - std::sin(t) * r * 0.08);
            cairo_line_to(cr, x + std::cos(t) * r * 0.08, y + std::sin(t) * r * 0.08);
            source(cr, colours[i % 4]);
            cairo_stroke(cr);
        }
    }
}

// Builds one segment from back to front: halo, lit fill, pattern, collar, rim shade, gloss,
// outline. The steps from pattern to gloss run inside a clip to the outline, which is what trims
// bands and stripes that overshoot the ball.
void SnakeArt::drawSegment(cairo_t* cr, const Skin& s, int variant, double cx, double cy, double r) {
    const Rgb fill = fillOf(s, variant);
    // Variant 3 is also an ordinary later segment for skins that alternate 2 and 3, so the variant
    // alone can't mark a tail; the pattern has to match too.
    const bool tail = s.pattern == "scales" && variant == 3;
    cairo_save(cr);
    // The tail piece tapers backward (down); the game turns it with the heading.
    auto outline = [&](cairo_t* c) {
        if (!tail) {
            circle(c, cx, cy, r);
            return;
        }
        cairo_new_sub_path(c);
        // The upper half circle, centred 0.15 r up with radius 0.85 r, tops out at -r, and the two
        // curves meet at +r. The tail is therefore as tall as the round segment and needs no other
        // placing.
        cairo_arc(c, cx, cy - r * 0.15, r * 0.85, kPi * 1.0, kPi * 2.0);
        cairo_curve_to(c, cx + r * 0.85, cy + r * 0.35, cx + r * 0.2, cy + r * 0.75, cx, cy + r);
        cairo_curve_to(c, cx - r * 0.2, cy + r * 0.75, cx - r * 0.85, cy + r * 0.35, cx - r * 0.85,
                       cy - r * 0.15);
        cairo_close_path(c);
    };
    // A faint halo of the skin's colour lifts the snake off the dark field.
    halo(cr, cx, cy, r * 0.85, r * 1.07, fill, 0.4);
    outline(cr);
    litFill(cr, cx, cy, r, fill, 0.35);
    // Clipping uses up the current path, so the outline has to be traced again for the final
    // stroke.
    cairo_clip(cr);
    pattern(cr, s, variant, cx, cy, r);
    // Skins with a single body picture show variant 1 along the whole body; without the size test
    // every segment of theirs would wear the collar.
    if (variant == 1 && SkinBook::variantsOf(s.id).size() > 1 && s.pattern != "dual") {
        // The first segment behind the head wears a collar in the accent colour.
        wavyBand(cr, cx, cy, r, -r * 0.55, r * 0.2, 0);
        source(cr, s.accent, 0.85);
        cairo_fill(cr);
    }
    // Rim shading and the glossy highlight make every segment a lit ball.
    rimShade(cr, cx, cy, r * 0.55, r * 1.02, 0.45);
    // The scale that turns the circle into an ellipse is undone before filling, so the gradient
    // below is read in unscaled coordinates. The ellipse spans 0.75 r to 0.15 r above the centre,
    // exactly where that gradient starts and ends.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.25, cy - r * 0.45);
    cairo_scale(cr, r * 0.5, r * 0.3);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, cy - r * 0.75, 0, cy - r * 0.15);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    fillWith(cr, gloss);
    // The outline is centred on the edge, so the clip would cut off its outer half. Resetting
    // drops a caller's clip as well, until the restore below, so callers can't use one to crop the
    // outline.
    cairo_reset_clip(cr);
    outline(cr);
    cairo_set_line_width(cr, r * 0.07);
    source(cr, darken(fill, 0.55), 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws both eyes, with side as -1 or 1 mirroring the offsets. Each eye is layered as shadow,
// white, pupil, glints, then brow or lid, and the rim last so that nothing covers it. An eye style
// without its own branch gets the plain round look.
void SnakeArt::eyes(cairo_t* cr, const Skin& s, double cx, double cy, double r) {
    const double ex = r * 0.42, ey = cy - r * 0.28, er = s.eyes == "cute" ? r * 0.3 : r * 0.26;
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * ex;
        fillCircle(cr, x, ey + r * 0.04, er * 1.12, {0, 0, 0}, 0.35);
        fillCircle(cr, x, ey, er, {1, 1, 1});
        double pr = s.eyes == "cute" ? er * 0.7 : er * 0.55;
        // The pupil sits slightly outward and toward the snout. Even the large cute pupil stays in
        // the white: its shift is about 0.26 er and its radius 0.7 er, together 0.96 er.
        fillCircle(cr, x + side * er * 0.08, ey - er * 0.25, pr, hex(0x141420));
        fillCircle(cr, x - er * 0.15, ey - er * 0.45, pr * 0.38, {1, 1, 1});
        if (s.eyes == "cute") fillCircle(cr, x + er * 0.2, ey - er * 0.05, pr * 0.18, {1, 1, 1});
        if (s.eyes == "angry") {
            // Multiplying by side puts the brow's first point toward the middle of the head and
            // its second on the outer side, lower in the picture, so the two brows mirror each
            // other.
            cairo_move_to(cr, x - side * er * 1.2, ey - er * 1.25);
            cairo_line_to(cr, x + side * er * 1.1, ey - er * 0.55);
            cairo_set_line_width(cr, r * 0.1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            source(cr, darken(s.base, 0.7));
            cairo_stroke(cr);
        }
        if (s.eyes == "sleepy") {
            cairo_new_sub_path(cr);
            // The lid is the upper half disc, a little larger than the eye so no white shows above
            // it. The pupil reaches from 0.8 er above the eye's middle to 0.3 er below, so just
            // its lower edge peeks out.
            cairo_arc(cr, x, ey, er * 1.02, kPi, 2 * kPi);
            cairo_close_path(cr);
            source(cr, darken(s.base, 0.15));
            cairo_fill(cr);
            cairo_move_to(cr, x - er, ey);
            cairo_line_to(cr, x + er, ey);
            cairo_set_line_width(cr, r * 0.05);
            source(cr, darken(s.base, 0.6));
            cairo_stroke(cr);
        }
        circle(cr, x, ey, er);
        cairo_set_line_width(cr, r * 0.04);
        source(cr, darken(s.base, 0.6), 0.8);
        cairo_stroke(cr);
    }
}

// Runs before the head is filled, so the head hides the roots of ears, horns and feelers.
// Decorations that lie on top of the head match nothing in these branches and are left to
// extraFront.
void SnakeArt::extraBehind(cairo_t* cr, const Skin& s, double cx, double cy, double r) {
    const std::string& e = s.extra;
    if (e == "ears") {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * r * 0.45, cy - r * 0.55);
            cairo_line_to(cr, cx + side * r * 1.0, cy - r * 0.95);
            cairo_line_to(cr, cx + side * r * 0.95, cy - r * 0.2);
            cairo_close_path(cr);
            source(cr, darken(s.base, 0.1));
            cairo_fill_preserve(cr);
            source(cr, darken(s.base, 0.6));
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        }
    } else if (e == "horns" || e == "devil") {
        // Both kinds share the horn shape and differ in colour alone: horns follow the skin's
        // accent, while devil horns are a fixed red on any skin.
        Rgb hc = e == "horns" ? s.accent : hex(0xd01e2e);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * r * 0.35, cy - r * 0.5);
            cairo_curve_to(cr, cx + side * r * 0.7, cy - r * 0.9, cx + side * r * 0.95, cy - r * 0.95,
                           cx + side * r * 1.05, cy - r * 1.15);
            cairo_curve_to(cr, cx + side * r * 0.95, cy - r * 0.6, cx + side * r * 0.8, cy - r * 0.35,
                           cx + side * r * 0.7, cy - r * 0.25);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - r * 1.1, cx, cy - r * 0.3);
            stop(g, 0, lighten(hc, 0.5));
            stop(g, 1, darken(hc, 0.3));
            fillWith(cr, g, true);
            source(cr, darken(hc, 0.6));
            cairo_set_line_width(cr, r * 0.05);
            cairo_stroke(cr);
        }
    } else if (e == "antenna") {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * r * 0.25, cy - r * 0.7);
            cairo_curve_to(cr, cx + side * r * 0.3, cy - r * 1.0, cx + side * r * 0.6, cy - r * 1.05,
                           cx + side * r * 0.7, cy - r * 1.1);
            cairo_set_line_width(cr, r * 0.07);
            source(cr, darken(s.accent, 0.1));
            cairo_stroke(cr);
            // The knob takes the accent colour unless all three channels exceed 0.95, in which
            // case the third colour replaces a nearly white one. The stalk keeps the darkened
            // accent either way.
            sphere(cr, cx + side * r * 0.7, cy - r * 1.1, r * 0.13,
                   s.accent.r > 0.95 && s.accent.g > 0.95 && s.accent.b > 0.95 ? s.third : s.accent);
        }
    }
}

// Runs after the eyes, so these decorations cover whatever lies beneath. An extra without a branch
// here or in extraBehind, such as plain, adds nothing.
void SnakeArt::extraFront(cairo_t* cr, const Skin& s, double cx, double cy, double r) {
    const std::string& e = s.extra;
    if (e == "crown") {
        const double y = cy + r * 0.38, w = r * 0.8, h = r * 0.42;
        // The outline runs up the left side and zigzags through three spikes, with the notches at
        // half height and the middle spike 0.05 r taller, then down the right side. Its centre
        // lies 0.38 r behind the head's middle, clear of the eyes.
        cairo_move_to(cr, cx - w / 2, y + h / 2);
        cairo_line_to(cr, cx - w / 2, y - h / 2);
        cairo_line_to(cr, cx - w / 4, y);
        cairo_line_to(cr, cx, y - h / 2 - r * 0.05);
        cairo_line_to(cr, cx + w / 4, y);
        cairo_line_to(cr, cx + w / 2, y - h / 2);
        cairo_line_to(cr, cx + w / 2, y + h / 2);
        cairo_close_path(cr);
        fillVertical(cr, y - h / 2, y + h / 2, hex(0xfff1a0), hex(0xd89a10));
        source(cr, hex(0x8a5a00));
        cairo_set_line_width(cr, r * 0.04);
        cairo_stroke(cr);
        fillCircle(cr, cx, y + h * 0.15, r * 0.07, hex(0xff3b5c));
    } else if (e == "bow") {
        const double y = cy + r * 0.5;
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx, y);
            cairo_curve_to(cr, cx + side * r * 0.3, y - r * 0.35, cx + side * r * 0.6, y - r * 0.2,
                           cx + side * r * 0.55, y);
            cairo_curve_to(cr, cx + side * r * 0.6, y + r * 0.2, cx + side * r * 0.3, y + r * 0.35, cx, y);
            source(cr, s.third);
            cairo_fill_preserve(cr);
            source(cr, darken(s.third, 0.4));
            cairo_set_line_width(cr, r * 0.04);
            cairo_stroke(cr);
        }
        // The knot comes last to cover the point where the two loops meet.
        fillCircle(cr, cx, y, r * 0.11, lighten(s.third, 0.3));
    } else if (e == "shades") {
        // The lens band lies between 0.48 r and 0.1 r above the centre, across the eye centres at
        // 0.28 r. Drawn before the eyes it would disappear under them.
        roundRect(cr, cx - r * 0.78, cy - r * 0.48, r * 1.56, r * 0.38, r * 0.15);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r * 0.48, 0, cy - r * 0.1);
        stop(g, 0, s.third, 0.95);
        stop(g, 1, darken(s.third, 0.7), 0.95);
        fillWith(cr, g);
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.4);
        cairo_line_to(cr, cx - r * 0.3, cy - r * 0.4);
        cairo_set_line_width(cr, r * 0.05);
        source(cr, {1, 1, 1}, 0.8);
        cairo_stroke(cr);
    } else if (e == "fangs") {
        for (int side = -1; side <= 1; side += 2) {
            // The triangles point away from the head: their tips at 1.05 r lie just beyond the
            // snout, which ends at 1.02 r.
            cairo_move_to(cr, cx + side * r * 0.12, cy - r * 0.82);
            cairo_line_to(cr, cx + side * r * 0.28, cy - r * 0.82);
            cairo_line_to(cr, cx + side * r * 0.2, cy - r * 1.05);
            cairo_close_path(cr);
            source(cr, {1, 1, 1});
            cairo_fill(cr);
        }
    }
}

// Layers the head in a fixed order: rear decorations, halo, fill, clipped pattern and shade,
// nostrils, outline, eyes, front decorations, gloss. The outer save and restore keep line settings
// and clip changes from reaching the caller.
void SnakeArt::drawHead(cairo_t* cr, const Skin& s, double cx, double cy, double r) {
    cairo_save(cr);
    extraBehind(cr, s, cx, cy, r);
    // The head is a slightly pointed egg, wider than the body, its snout at the top.
    auto shape = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx, cy - r * 1.02);
        cairo_curve_to(c, cx + r * 0.72, cy - r * 1.0, cx + r * 1.0, cy - r * 0.35, cx + r * 0.98,
                       cy + r * 0.15);
        cairo_curve_to(c, cx + r * 0.95, cy + r * 0.7, cx + r * 0.55, cy + r * 0.95, cx, cy + r * 0.95);
        cairo_curve_to(c, cx - r * 0.55, cy + r * 0.95, cx - r * 0.95, cy + r * 0.7, cx - r * 0.98,
                       cy + r * 0.15);
        cairo_curve_to(c, cx - r * 1.0, cy - r * 0.35, cx - r * 0.72, cy - r * 1.0, cx, cy - r * 1.02);
        cairo_close_path(c);
    };
    const Rgb fill = s.pattern == "dual" ? s.third : s.base;
    halo(cr, cx, cy, r * 0.85, r * 1.18, fill, 0.4);
    shape(cr);
    litFill(cr, cx, cy, r, fill, 0.4);
    cairo_clip(cr);
    // Most patterns are drawn at 0.8 r and moved 0.25 r back. Stripe and ring shrink to 0.6 r at
    // 0.55 r back, so they begin 0.05 r above the centre, behind most of the eye area. Dual heads
    // stay plain. Variant 2 is passed for all heads.
    if (s.pattern != "stripe" && s.pattern != "dual" && s.pattern != "ring")
        pattern(cr, s, 2, cx, cy + r * 0.25, r * 0.8);
    else if (s.pattern != "dual")
        pattern(cr, s, 2, cx, cy + r * 0.55, r * 0.6);
    rimShade(cr, cx, cy, r * 0.6, r * 1.1, 0.4);
    // Outline and decorations reach past the head's edge, so the clip has to go before they are
    // drawn.
    cairo_reset_clip(cr);
    // Nostrils at the snout.
    fillCircle(cr, cx - r * 0.14, cy - r * 0.8, r * 0.05, darken(fill, 0.6), 0.8);
    fillCircle(cr, cx + r * 0.14, cy - r * 0.8, r * 0.05, darken(fill, 0.6), 0.8);
    shape(cr);
    cairo_set_line_width(cr, r * 0.06);
    source(cr, darken(fill, 0.55), 0.9);
    cairo_stroke(cr);
    eyes(cr, s, cx, cy, r);
    extraFront(cr, s, cx, cy, r);
    // Gloss over the crown of the head.
    cairo_save(cr);
    // Being drawn after the front decorations, this faint white ellipse also brightens a crown or
    // bow where they overlap.
    cairo_translate(cr, cx + r * 0.05, cy + r * 0.25);
    cairo_scale(cr, r * 0.45, r * 0.2);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    source(cr, {1, 1, 1}, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
}

Canvas SnakeArt::head(const Skin& skin) {
    Canvas c(kHeadSize, kHeadSize);
    // The centre sits 3 points below the middle. Horn tips reach 1.15 r up, or 0.4945 of the
    // picture's height, so they end a little more than 3 points below the top edge.
    drawHead(c.cr(), skin, kHeadSize / 2.0, kHeadSize / 2.0 + 3, kHeadSize * 0.43);
    return c;
}

Canvas SnakeArt::body(const Skin& skin, int variant) {
    Canvas c(kBodySize, kBodySize);
    // The outline's outer edge is at 1.035 r, about 0.486 of the picture's width from the centre,
    // so the stroke isn't cut at the border.
    drawSegment(c.cr(), skin, variant, kBodySize / 2.0, kBodySize / 2.0, kBodySize * 0.47);
    return c;
}

// Draws a whole snake whose tail starts at (x0, y0) and whose body runs along angle. The count
// includes the head and must be at least 2, since the head takes its direction from the point
// before it.
void SnakeArt::drawSnake(cairo_t* cr, const Skin& s, double x0, double y0, double angle, int segments,
                         double r, double wave) {
    // Positions from tail to head along a sine path; drawn tail first so the head lies on top.
    std::vector<std::pair<double, double>> pts;
    // Points 1.1 r apart along the axis are closer than a segment's diameter of 2 r, so neighbours
    // overlap and the drawing order shows.
    const double step = r * 1.1;
    for (int i = 0; i < segments; ++i) {
        double t = i * step, side = std::sin(i * 0.55) * wave;
        // Rotates the pair of distance along the axis and sideways offset by angle. The offset is
        // 0 at the first point, so the tail starts exactly at (x0, y0).
        double x = x0 + std::cos(angle) * t - std::sin(angle) * side;
        double y = y0 + std::sin(angle) * t + std::cos(angle) * side;
        pts.push_back({x, y});
    }
    for (int i = 0; i < segments - 1; ++i) {
        // Converts the tail-first index to the chain place counted from the head as 1. With 8
        // segments, i = 0 is place 8 and i = 6 is place 2, the first body segment.
        int v = SkinBook::variantAt(s.id, segments - i, segments);
        double nx = pts[i + 1].first - pts[i].first, ny = pts[i + 1].second - pts[i].second;
        cairo_save(cr);
        cairo_translate(cr, pts[i].first, pts[i].second);
        // The pictures point up, which is -90 degrees in cairo's downward y axis, so a quarter
        // turn is added to the direction of travel. A snake heading straight up gets rotation 0.
        cairo_rotate(cr, std::atan2(ny, nx) + kPi / 2);
        drawSegment(cr, s, v, 0, 0, r);
        cairo_restore(cr);
    }
    const auto& h = pts.back();
    const auto& p = pts[segments - 2];
    cairo_save(cr);
    cairo_translate(cr, h.first, h.second);
    // The head has no next point, so it reuses the direction from the last body segment to itself.
    cairo_rotate(cr, std::atan2(h.second - p.second, h.first - p.first) + kPi / 2);
    drawHead(cr, s, 0, 0, r * 1.15);
    cairo_restore(cr);
}

// With the angle at -pi / 2 the snake climbs from y 185 in steps of 18.7, and the head's centre
// ends near (87, 54). The sideways offset adds directly to x, so the negative wave carries the
// body left to about x 44 before it swings back.
Canvas SnakeArt::preview(const Skin& skin) {
    Canvas c(150, 210);
    cairo_t* cr = c.cr();
    // Soft floor glow under the coiled snake.
    cairo_pattern_t* g = cairo_pattern_create_radial(66, 170, 5, 66, 170, 70);
    stop(g, 0, skin.base, 0.35);
    stop(g, 1, skin.base, 0);
    paintWith(cr, g);
    // The shop moves the preview of a skin with a lines box 35 points left and puts the box 40
    // points right of the picture's middle: the body bends left (a negative wave) and the head
    // stays a few points short of the box.
    drawSnake(cr, skin, 70, 185, -kPi / 2, 8, 17, -26);
    return c;
}

Canvas SnakeArt::lines(const Skin& skin) {
    Canvas c(84, 170);
    // Shows places 5 to 2 of a snake of five, starting at the bottom. Centres are 37 apart and
    // segments 54 across, so each covers part of the one behind it and the first body segment lies
    // on top. Skin 12 gives variants 2, 3, 2, 1 from bottom to top.
    for (int i = 3; i >= 0; --i)
        drawSegment(c.cr(), skin, SkinBook::variantAt(skin.id, i + 2, 5), 42, 30 + i * 37, 27);
    return c;
}

}  // namespace assetgen
