/*
 * Draws five separate pictures in memory and pairs each with the relative path it is to be stored
 * under; nothing is written to disk here. build is the entry point and calls one drawing function
 * per picture, except that the two digit strips share one function with different cell sizes. The
 * default head and the icon both use skin 1, so a change to that skin alters both.
 */
#include "tools/assetgen/LoosePictures.h"

#include <algorithm>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/SnakeArt.h"

namespace assetgen {

using namespace paint;

std::vector<Frame> LoosePictures::build(const SkinBook& skins) {
    std::vector<Frame> out;
    out.push_back({"number/57.png", digits(18, 27)});
    out.push_back({"number/62.png", digits(16, 24)});
    out.push_back({"ui/defaulthead.png", defaultHead(skins)});
    out.push_back({"loading/healthtip.png", healthTip()});
    out.push_back({"icon.png", appIcon(skins)});
    return out;
}

// The strip is ten cells wide, so cells of 18 x 27 give a picture of 180 x 27 with digit d
// starting at x = 18 d.
Canvas LoosePictures::digits(int gw, int gh) {
    // White glyphs "0" to "9" in equal cells; labels tint them. A thin dark edge keeps them crisp
    // over light pictures.
    Canvas c(gw * 10, gh);
    cairo_t* cr = c.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const double size = gh * 0.98;
    cairo_set_font_size(cr, size);
    for (int d = 0; d < 10; ++d) {
        const std::string s(1, static_cast<char>('0' + d));
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        // Narrow the glyph to its cell when the font's digit is wider than the cell.
        const double squeeze = std::min(1.0, (gw - 2.0) / e.width);
        // The squeeze leaves one pixel free on each side: a glyph 20 wide in a cell of 18 is
        // scaled by 16 / 20 = 0.8. Narrower glyphs keep their width.
        cairo_save(cr);
        cairo_translate(cr, d * gw + gw / 2.0, gh / 2.0);
        cairo_scale(cr, squeeze, 1);
        // Centres the inked box of the digit, not its advance width, on the middle of the cell.
        cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
        cairo_text_path(cr, s.c_str());
        cairo_restore(cr);
        // Set after the restore, so the squeeze does not thin the outline. The white fill then
        // covers the inner half of the 1.6 px line and leaves 0.8 px outside, within the free
        // pixel.
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    return c;
}

Canvas LoosePictures::defaultHead(const SkinBook& skins) {
    const int size = 160;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_pattern_t* g = cairo_pattern_create_radial(80, 60, 10, 80, 80, 115);
    stop(g, 0, hex(0x3a5a94));
    stop(g, 1, hex(0x152038));
    fillWith(cr, g);
    SnakeArt::drawHead(cr, skins.skin(1), 80, 92, 52);
    return c;
}

// A snake curling up a rounded tile toward the viewer, its head large enough to read at 48 px.
Canvas LoosePictures::appIcon(const SkinBook& skins) {
    const int size = 256;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    roundRect(cr, 8, 8, size - 16, size - 16, 52);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, size - 8);
    stop(g, 0, hex(0x2f4f86));
    stop(g, 1, hex(0x121b30));
    fillWith(cr, g);
    // The body comes first so that the head lies over it.
    SnakeArt::drawSnake(cr, skins.skin(1), 52, 210, -0.9, 7, 24, 0.35);
    SnakeArt::drawHead(cr, skins.skin(1), 170, 96, 46);
    return c;
}

// The anchor (850, 28) is the middle of the 1700 x 56 canvas; move it along with the size.
Canvas LoosePictures::healthTip() {
    Canvas c(1700, 56);
    TextStyle ts;
    ts.size = 26;
    ts.bold = false;
    ts.colour = hex(0xaab6cc);
    text(c.cr(),
         "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。"
         "合理安排时间，享受健康生活。",
         850, 28, ts);
    return c;
}

}  // namespace assetgen
