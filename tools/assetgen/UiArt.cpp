// Interface pieces in one style: nine-slice-safe panels with shadow and border, pressable buttons,
// round icon buttons, medals and captioned pictures.
#include "tools/assetgen/UiArt.h"

#include <cmath>

namespace assetgen {

using namespace paint;

// Paints from back to front: shadow, lip, body, gloss, inner line, border. Later layers cover
// parts of earlier ones, so the order matters.
Canvas UiArt::panel(int w, int h, const PanelStyle& st) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double m = st.margin, x = m, pw = w - 2 * m;
    // Leaves more room below than above because the shadow is moved down by 0.4 of the margin.
    // With a height of 100 and a margin of 10, the panel spans 6 to 90.
    const double y = st.flushTop ? 0 : m * 0.6, ph = (st.flushBottom ? h : h - m) - y;
    if (st.shadowAlpha > 0 && m > 0)
        softShape(
            c, [&](cairo_t* t) { roundRect(t, x, y, pw, ph, st.radius); }, {0, 0, 0}, st.shadowAlpha,
            static_cast<int>(m), 0, m * 0.4);
    if (st.lip > 0) {
        // The lip shape reaches the panel's bottom; the body drawn next is shorter by st.lip, so
        // only a strip of that height stays visible.
        roundRect(cr, x, y + st.lip, pw, ph - st.lip, st.radius);
        source(cr, st.lipColour, st.alpha);
        cairo_fill(cr);
    }
    const double bodyH = ph - st.lip;
    roundRect(cr, x, y, pw, bodyH, st.radius);
    fillVertical(cr, y, y + bodyH, st.top, st.bottom, st.alpha);
    // Drops any path left from the fill, so that it cannot join the next shape.
    cairo_new_path(cr);
    if (st.gloss > 0) glossBand(cr, x, y, pw, bodyH, st.radius, st.gloss);
    if (st.innerLine) {
        // Sits 1.5 pixels inside the border. The radius shrinks with the inset to keep the curves
        // parallel, but never below 1.
        roundRect(cr, x + st.borderWidth + 1.5, y + st.borderWidth + 1.5, pw - 2 * st.borderWidth - 3,
                  bodyH - 2 * st.borderWidth - 3, std::max(1.0, st.radius - st.borderWidth - 1));
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
        cairo_stroke(cr);
    }
    if (st.borderWidth > 0) {
        // A stroke is centred on its path, so insetting by half the width puts its outer edge
        // exactly on the body's outline.
        roundRect(cr, x + st.borderWidth / 2, y + st.borderWidth / 2, pw - st.borderWidth,
                  bodyH - st.borderWidth, st.radius - st.borderWidth / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + bodyH);
        stop(g, 0, lighten(st.border, 0.35));
        stop(g, 1, darken(st.border, 0.2));
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, st.borderWidth);
        cairo_stroke(cr);
        // The context holds its own reference to the gradient; this releases ours.
        cairo_pattern_destroy(g);
    }
    return c;
}

// Fields not set here keep the defaults of PanelStyle, including the shadow and the inner line.
PanelStyle UiArt::style(Rgb top, Rgb bottom, Rgb border, double radius, int margin, double borderWidth) {
    PanelStyle st;
    st.top = top;
    st.bottom = bottom;
    st.border = border;
    st.radius = radius;
    st.margin = margin;
    st.borderWidth = borderWidth;
    return st;
}

// Derives every shade from one colour and lets panel draw it. The 5-pixel lip comes out of the
// height: at h = 100 the face is 90.2 pixels high.
Canvas UiArt::button(int w, int h, Rgb colour, double radius) {
    PanelStyle st = style(lighten(colour, 0.25), darken(colour, 0.08), lighten(colour, 0.2), radius, 3, 2);
    st.shadowAlpha = 0.5;
    st.gloss = 1;
    st.lip = 5;
    st.lipColour = darken(colour, 0.45);
    return panel(w, h, st);
}

Canvas UiArt::roundButton(int size, Rgb colour, const IconFn& icon, double iconScale) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // The disc sits slightly above the middle to make room for the edge and shadow below. At size
    // 100 its centre is at 48 and its radius is 42.
    const double cx = size / 2.0, cy = size / 2.0 - size * 0.02, r = size * 0.42;
    softShape(
        c, [&](cairo_t* t) { circle(t, cx, cy + size * 0.04, r); }, {0, 0, 0}, 0.6, std::max(2, size / 16));
    // A darker disc 3.5% lower shows only as a crescent under the button, giving it thickness.
    circle(cr, cx, cy + size * 0.035, r);
    source(cr, darken(colour, 0.5));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    // The inner circle is shifted up and left, so the light seems to come from there.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.5, r * 0.1, cx, cy, r * 1.1);
    stop(g, 0, lighten(colour, 0.45));
    stop(g, 0.7, colour);
    stop(g, 1, darken(colour, 0.25));
    fillWith(cr, g);
    // Inset by half the line width, so the ring ends at the disc's edge.
    circle(cr, cx, cy, r - size * 0.015);
    cairo_set_line_width(cr, size * 0.03);
    source(cr, lighten(colour, 0.5), 0.9);
    cairo_stroke(cr);
    // An empty icon function is allowed and gives a plain button.
    if (icon) {
        cairo_save(cr);
        // The icon is drawn twice: a dark copy slightly lower as its shadow, then, with the shift
        // undone, the white one.
        cairo_translate(cr, 0, size * 0.015);
        icon(cr, cx, cy, size * iconScale, darken(colour, 0.6));
        cairo_restore(cr);
        icon(cr, cx, cy, size * iconScale, {1, 1, 1});
    }
    // Glass highlight over the upper half.
    cairo_save(cr);
    // The scaling turns a unit circle into an ellipse. Cairo keeps the path across the restore, so
    // the gradient below can use unscaled coordinates.
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.72, r * 0.42);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, cy - r * 0.9, 0, cy);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0.02);
    fillWith(cr, gl);
    return c;
}

Canvas UiArt::medal(int size, Rgb colour, int place) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, r = size * 0.3, cy = size * 0.4;
    // Ribbon tails behind the disc.
    for (int side = -1; side <= 1; side += 2) {
        // side mirrors the tail about the centre. It starts at the disc's middle, so its top edge
        // is hidden, and the higher point at 0.84 cuts the notch between the two tips at 0.95.
        cairo_move_to(cr, cx + side * r * 0.2, cy);
        cairo_line_to(cr, cx + side * r * 1.0, cy);
        cairo_line_to(cr, cx + side * r * 0.95, size * 0.95);
        cairo_line_to(cr, cx + side * r * 0.6, size * 0.84);
        cairo_line_to(cr, cx + side * r * 0.3, size * 0.95);
        cairo_close_path(cr);
        source(cr, side < 0 ? hex(0xd8343f) : hex(0x2f6fd8));
        cairo_fill(cr);
    }
    softShape(
        c, [&](cairo_t* t) { circle(t, cx, cy, r * 1.05); }, colour, 0.7, size / 10);
    // Larger than the disc painted over it, so its outer part remains as a dark rim.
    polygon(cr, cx, cy, r * 1.12, 12, 0);
    source(cr, darken(colour, 0.3));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    stop(g, 0, lighten(colour, 0.6));
    stop(g, 0.5, colour);
    stop(g, 1, darken(colour, 0.3));
    fillWith(cr, g);
    circle(cr, cx, cy, r * 0.78);
    cairo_set_line_width(cr, size * 0.02);
    source(cr, darken(colour, 0.35), 0.8);
    cairo_stroke(cr);
    TextStyle ts;
    ts.size = r * 1.2;
    ts.colour = darken(colour, 0.55);
    // The dark numeral goes first and the light one slightly up and left of it, which makes the
    // number look raised.
    text(cr, std::to_string(place), cx, cy + size * 0.01, ts);
    ts.colour = lighten(colour, 0.7);
    text(cr, std::to_string(place), cx - size * 0.008, cy - size * 0.008, ts);
    return c;
}

// The outline grows with the font, 4 pixels at size 50. The picture keeps the given w and h, so
// the caller must leave room for text and outline.
Canvas UiArt::caption(int w, int h, const std::string& s, double fontSize, Rgb colour) {
    Canvas c(w, h);
    TextStyle ts;
    ts.size = fontSize;
    ts.colour = colour;
    ts.outline = fontSize * 0.08;
    ts.outlineColour = darken(colour, 0.8);
    text(c.cr(), s, w / 2.0, h / 2.0, ts);
    return c;
}

}  // namespace assetgen
