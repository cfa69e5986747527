// game.plist: the skins' heads and bodies, beans, shield, joystick, speed-up button, mini-map,
// HUD bars and medals.
#include "tools/assetgen/GameSheet.h"

#include <cmath>

#include "tools/assetgen/SnakeArt.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {

using namespace paint;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kWindowW = 1920, kWindowH = 1080;  // design size, pixels
}  // namespace

// Adds the skins' pictures first and the fixed ones after them. Heads and bodies take their names
// from SkinBook and the rest are spelled out here, so a renamed picture must also be renamed
// wherever it is looked up.
SpriteSheet GameSheet::build(const SkinBook& skins) {
    SpriteSheet sheet("game");
    for (const Skin& s : skins.skins()) {
        sheet.add(SkinBook::headName(s.id), SnakeArt::head(s));
        // Each skin has one head but a body for every variant that SkinBook lists for it.
        for (int v : SkinBook::variantsOf(s.id)) sheet.add(SkinBook::bodyName(s.id, v), SnakeArt::body(s, v));
    }
    // Seven beans, one for each colour in beanColour(), numbered from 1.
    for (int n = 1; n <= 7; ++n) sheet.add(SkinBook::numbered("halo", n) + ".png", bean(n));
    sheet.add("invincible.png", shield());
    sheet.add("gamebg.png", background());
    sheet.add("ball.png", knob());
    sheet.add("rockerbg.png", joystickBase());
    sheet.add("speedup01.png", speedUp(false));
    sheet.add("speedup02.png", speedUp(true));
    sheet.add("compass.png", miniMap());
    sheet.add("player.png", marker());
    sheet.add("lenbg.png", lengthBar());
    sheet.add("rankbox.png", rankBox());
    sheet.add("borderglow.png", borderGlow());
    sheet.add("first.png", UiArt::medal(96, theme::kGold, 1));
    sheet.add("silver.png", UiArt::medal(96, hex(0xcfd8e3), 2));
    sheet.add("bronze.png", UiArt::medal(96, hex(0xd98c4a), 3));
    return sheet;
}

Rgb GameSheet::beanColour(int n) {
    static const uint32_t colours[7] = {0xff4d5e, 0xff9a2e, 0xffe14d, 0x5cf06a, 0x3fe0ff, 0x4d7bff, 0xc25cff};
    // Numbers start at 1 and repeat after 7, so 1 and 8 both give the first colour. A number below
    // 1 would give a negative index.
    return hex(colours[(n - 1) % 7]);
}

Canvas GameSheet::bean(int n) {
    const int size = 56;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const Rgb col = beanColour(n);
    const double cx = size / 2.0, cy = size / 2.0;
    // The glow runs from radius 8 to 28, half the canvas, and ends fully transparent, so no square
    // edge shows around the bean.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 8, cx, cy, size / 2.0);
    stop(glow, 0, col, 0.9);
    stop(glow, 0.4, col, 0.4);
    stop(glow, 1, col, 0);
    paintWith(cr, glow);
    sphere(cr, cx, cy, 14.5, col);
    // Outlines the ball at its own radius with a lighter tint, so the bean stands out from its
    // glow.
    circle(cr, cx, cy, 14.5);
    cairo_set_line_width(cr, 1.2);
    source(cr, lighten(col, 0.6), 0.8);
    cairo_stroke(cr);
    // A tiny sparkle cross.
    cairo_move_to(cr, cx + 7, cy - 12);
    cairo_line_to(cr, cx + 7, cy - 4);
    // Both arms cross at (cx + 7, cy - 8) and share one stroke. Stroked separately, the
    // half-transparent white would be brighter where they overlap.
    cairo_move_to(cr, cx + 3, cy - 8);
    cairo_line_to(cr, cx + 11, cy - 8);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::shield() {
    const int size = 160;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0;
    // The gradient spans radius 20 to 80. It is strongest at 0.88, about 73 pixels from the
    // centre, then drops to nothing at the canvas edge, which gives a bright rim with a soft
    // outside. The canvas is square, so cx serves for both axes.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, 20, cx, cx, cx);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.5, 0.9, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.45, 0.85, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 0.88, 0.7, 0.95, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.9, 1, 0);
    paintWith(cr, g);
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees put six shapes 44 pixels from the centre, around the one added after
        // the loop.
        double a = i * kPi / 3;
        polygon(cr, cx + std::cos(a) * 44, cx + std::sin(a) * 44, 16, 6, 0);
    }
    polygon(cr, cx, cx, 16, 6, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.8, 0.97, 1, 0.35);
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::background() {
    // Stretched to the window behind the map, it shows only beyond the map's border, the deadly
    // edge: a flat dark warning red. Drawn at the window's size: SDL's software renderer crashes
    // when it magnifies a small picture to nearly the whole window, so every piece stays 1:1.
    Canvas c(kWindowW, kWindowH);
    cairo_rectangle(c.cr(), 0, 0, kWindowW, kWindowH);
    source(c.cr(), hex(0x1c0b14));
    cairo_fill(c.cr());
    return c;
}

Canvas GameSheet::knob() {
    const int size = 116;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // The dark soft shape goes down first and 3 pixels lower, so it shows as a shadow below the
    // ball. The canvas leaves 12 pixels around the 46-pixel radius for it.
    softShape(
        c, [&](cairo_t* t) { circle(t, size / 2.0, size / 2.0 + 3, 46); }, {0, 0, 0}, 0.6, 8);
    sphere(cr, size / 2.0, size / 2.0, 46, hex(0x6fb6ff));
    // With a width of 3 the rim covers radius 43.5 to 46.5 and so hides the edge of the ball.
    circle(cr, size / 2.0, size / 2.0, 45);
    cairo_set_line_width(cr, 3);
    source(cr, hex(0xd8ecff), 0.8);
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::joystickBase() {
    const int size = 270;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0;
    circle(cr, cx, cx, 128);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, 40, cx, cx, 128);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.16, 0.28, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.2, 0.36, 0.55);
    fillWith(cr, g);
    // A 4-pixel line at radius 126 covers 124 to 128, so its outside meets the edge of the disc.
    circle(cr, cx, cx, 126);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 0.55, 0.75, 1, 0.6);
    cairo_stroke(cr);
    circle(cr, cx, cx, 70);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.55, 0.75, 1, 0.25);
    cairo_stroke(cr);
    // The same upward arrowhead is drawn four times, turned by 90 degrees: up, right, down, left.
    // Its tip at 112 stays inside the outer ring.
    for (int i = 0; i < 4; ++i) {
        // Restoring after each arrow keeps the rotations from adding up; i * kPi / 2 is always
        // measured from upright.
        cairo_save(cr);
        cairo_translate(cr, cx, cx);
        cairo_rotate(cr, i * kPi / 2);
        cairo_move_to(cr, -14, -96);
        cairo_line_to(cr, 0, -112);
        cairo_line_to(cr, 14, -96);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.75, 0.88, 1, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return c;
}

Canvas GameSheet::speedUp(bool held) {
    Rgb col = held ? hex(0xffb02e) : hex(0x3b8fe8);
    // Both states use the same button size and icon, so they differ only in colour and in the ring
    // added below.
    Canvas c = UiArt::roundButton(180, col, Icons::bolt, 0.55);
    if (held) {
        cairo_t* cr = c.cr();
        // Radius 80 plus half the 6-pixel line reaches 83, which stays inside the 180-pixel
        // picture.
        circle(cr, 90, 88, 80);
        cairo_set_line_width(cr, 6);
        cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.55);
        cairo_stroke(cr);
    }
    return c;
}

Canvas GameSheet::miniMap() {
    const int w = 320, h = 176;
    PanelStyle st = UiArt::style(hex(0x0f1a2e), hex(0x0a1222), hex(0x4f78b8), 14, 0, 3);
    st.alpha = 0.88;
    Canvas c = UiArt::panel(w, h, st);
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.5, 0.7, 1, 0.16);
    // Four lines each way make five columns of 64 pixels and five rows of 35.2. They stop 6 pixels
    // short of the edges to stay clear of the panel's border.
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, i * w / 5.0, 6);
        cairo_line_to(cr, i * w / 5.0, h - 6);
        cairo_move_to(cr, 6, i * h / 5.0);
        cairo_line_to(cr, w - 6, i * h / 5.0);
    }
    // One stroke for the whole grid keeps the crossings as faint as the lines.
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::marker() {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    // Fades to nothing at radius 12, half the canvas, so the dot has a round halo.
    cairo_pattern_t* g = cairo_pattern_create_radial(12, 12, 2, 12, 12, 12);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.35, 0.35, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.2, 0.2, 0);
    paintWith(cr, g);
    circle(cr, 12, 12, 5.5);
    source(cr, hex(0xff4040));
    // Keeps the circle in the path, so the white outline follows the same edge as the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    source(cr, {1, 1, 1});
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::lengthBar() {
    const int w = 620, h = 100;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Hangs from the top edge: flat top, rounded lower corners.
    cairo_move_to(cr, 0, 0);
    // The sides slant in by 40 pixels down to y = 76, then curve into a bottom edge at 98. The
    // left side mirrors the right, so a changed number needs its partner changed too. Stopping 2
    // pixels above the canvas bottom leaves room for half of the 3-pixel outline.
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - 40, h - 24);
    cairo_curve_to(cr, w - 50, h - 4, w - 60, h - 2, w - 80, h - 2);
    cairo_line_to(cr, 80, h - 2);
    cairo_curve_to(cr, 60, h - 2, 50, h - 4, 40, h - 24);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.06, 0.1, 0.18, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.16, 0.28, 0.9);
    // The outline is stroked next without a new path, so the fill has to leave this one in place.
    fillWith(cr, g, true);
    cairo_set_line_width(cr, 3);
    source(cr, hex(0x4f78b8));
    cairo_stroke(cr);
    // A faint line down the middle splits the bar into two halves of equal width.
    cairo_move_to(cr, w / 2.0, 20);
    cairo_line_to(cr, w / 2.0, h - 22);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.5, 0.7, 1, 0.3);
    cairo_stroke(cr);
    return c;
}

Canvas GameSheet::rankBox() {
    PanelStyle st = UiArt::style(hex(0x0f1a2e), hex(0x0a1222), hex(0x3f5f96), 14, 0, 2);
    st.alpha = 0.9;  // opaque enough that snakes and names do not show through the text
    return UiArt::panel(60, 60, st);
}

// The red glow along the map border: strong at the bottom row (the border), gone at the top.
Canvas GameSheet::borderGlow() {
    const int w = 256, h = 64;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Runs from the bottom up, so offset 0 is the bottom row. The alpha falls from 0.95 to 0.7
    // within about 8 pixels and to 0.22 halfway, leaving a thin bright line with a long faint
    // tail. The colour changes only with height, so copies placed side by side join without a
    // seam.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.25, 0.2, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.12, 1, 0.2, 0.15, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.9, 0.1, 0.1, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0, 0, 0);
    paintWith(cr, g);
    return c;
}

}  // namespace assetgen
