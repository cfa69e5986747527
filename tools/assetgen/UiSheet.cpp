// ui.plist: the shared panels (box01-box09), close buttons, toast dot, coin, title, head frames,
// edit box and the real-name captions.
#include "tools/assetgen/UiSheet.h"

#include <cmath>

#include "tools/assetgen/SnakeArt.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {

using namespace paint;

namespace {
constexpr double kPi = 3.14159265358979323846;

PanelStyle darkPanel() {
    PanelStyle st = UiArt::style(theme::kPanelTop, theme::kPanelBottom, theme::kPanelBorder, 20, 8, 3);
    return st;
}
}  // namespace

SpriteSheet UiSheet::build(const SkinBook& skins) {
    SpriteSheet sheet("ui");
    {  // full-window dim backdrop and wait box, drawn at window size (see GameSheet::background)
        PanelStyle st;
        st.top = st.bottom = hex(0x02050c);
        st.alpha = 0.66;
        st.borderWidth = 0;
        st.innerLine = false;
        st.radius = 12;
        st.margin = 0;
        sheet.add("s0004.png", UiArt::panel(1920, 1080, st));
    }
    sheet.add("box01.png", UiArt::button(150, 75, theme::kGreen, 20));
    {  // title bar: sits on the body's top edge
        PanelStyle st = UiArt::style(hex(0x4d8ef0), hex(0x2a5bb8), hex(0x7fb0ff), 14, 6, 3);
        st.shadowAlpha = 0.35;
        st.gloss = 0.8;
        st.flushBottom = true;
        sheet.add("box02.png", UiArt::panel(120, 60, st));
    }
    {  // bottom strip of the boot screen
        PanelStyle st = UiArt::style(hex(0x0a1020), hex(0x050810), hex(0x2c3f63), 8, 0, 2);
        st.alpha = 0.8;
        sheet.add("box03.png", UiArt::panel(60, 48, st));
    }
    {  // tabs: box04 idle, box05 chosen (light, for black captions)
        PanelStyle st = darkPanel();
        st.top = hex(0x2d3b5c);
        st.bottom = hex(0x1d2840);
        st.radius = 18;
        st.margin = 4;
        sheet.add("box04.png", UiArt::panel(120, 66, st));
        st.top = hex(0xfff6dc);
        st.bottom = hex(0xf0c964);
        st.border = hex(0xffe7a0);
        st.gloss = 0.8;
        sheet.add("box05.png", UiArt::panel(120, 66, st));
    }
    {  // table cell
        PanelStyle st = UiArt::style(hex(0x2a3a5e), hex(0x1f2b47), hex(0x3e5787), 16, 6, 2);
        st.shadowAlpha = 0.45;
        sheet.add("box06.png", UiArt::panel(96, 72, st));
    }
    {  // the big panel body, under a dialog's title bar
        PanelStyle st = darkPanel();
        st.radius = 26;
        st.margin = 6;
        st.borderWidth = 4;
        st.flushTop = true;
        sheet.add("box07.png", UiArt::panel(120, 120, st));
    }
    {  // own place bar: warm border
        PanelStyle st = UiArt::style(hex(0x3a3422), hex(0x262114), hex(0xe0b84a), 18, 6, 3);
        sheet.add("box08.png", UiArt::panel(96, 84, st));
    }
    sheet.add("box09.png", UiArt::button(120, 60, theme::kOrange, 16));
    sheet.add("goout.png", UiArt::button(120, 60, theme::kTeal, 16));
    sheet.add("exit01.png", UiArt::roundButton(100, theme::kRed, Icons::cross, 0.5));
    sheet.add("exit02.png", UiArt::roundButton(76, theme::kRed, Icons::cross, 0.5));
    sheet.add("exit03.png", UiArt::roundButton(160, theme::kBlue, Icons::home, 0.5));
    sheet.add("restart.png", UiArt::roundButton(160, theme::kGreen, Icons::replay, 0.5));
    sheet.add("point01.png", toastDot());
    {
        Canvas gold(72, 72);
        Icons::coin(gold.cr(), 36, 34, 30);
        sheet.add("gold.png", std::move(gold));
    }
    sheet.add("title.png", title());
    sheet.add("snake01.png", loadingSnake(skins));
    {  // head stencil: opaque disc
        Canvas disc(160, 160);
        circle(disc.cr(), 80, 80, 79);
        source(disc.cr(), {1, 1, 1});
        cairo_fill(disc.cr());
        sheet.add("headbox01.png", std::move(disc));
    }
    sheet.add("headbox02.png", headRing(100, 40));
    {  // inner frame of the help and share panels
        PanelStyle st = UiArt::style(hex(0x0e1628), hex(0x111b31), hex(0x34476a), 18, 0, 2);
        sheet.add("mezzanine.png", UiArt::panel(90, 90, st));
    }
    {  // edit box field: mid-toned, so both its black placeholder and the white typed text read
        PanelStyle st = UiArt::style(hex(0x8c9dc2), hex(0x7588b2), hex(0xc9d7f2), 8, 0, 2);
        st.innerLine = false;
        sheet.add("realnamebox.png", UiArt::panel(48, 36, st));
    }
    sheet.add("emptyhalo.png", pageDot(false));
    sheet.add("notemptyhalo.png", pageDot(true));
    sheet.add("x.png", timesSign());
    sheet.add("rmb.png", yuanSign());
    sheet.add("realname01.png",
              UiArt::caption(720, 70, "根据国家规定，游戏用户需进行实名认证", 34, hex(0xffe08a)));
    {
        // The dialog puts this picture's middle 200 points left of its own and the edit boxes'
        // left edges 40 points right of it: a 360-wide picture ends the captions 70 points
        // before their boxes instead of a lost 140.
        Canvas labels(360, 190);
        TextStyle ts;
        ts.size = 30;
        ts.colour = hex(0xd6e2ff);
        ts.align = Align::Right;
        const char* rows[3] = {"真实姓名：", "身份证号：", "手机号码："};
        // Rows line up with the three edit boxes 56 and 59 points apart.
        const double ys[3] = {40, 96, 155};
        for (int i = 0; i < 3; ++i) text(labels.cr(), rows[i], 350, ys[i], ts);
        sheet.add("realname02.png", std::move(labels));
    }
    return sheet;
}

Canvas UiSheet::title() {
    const int w = 920, h = 270;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const char* name = "灵蛇大作战";
    // The name's outline, centred: once for the glow behind it, once for the letters themselves.
    auto namePath = [&](cairo_t* t) {
        cairo_select_font_face(t, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(t, 150);
        cairo_text_extents_t e;
        cairo_text_extents(t, name, &e);
        cairo_move_to(t, (w - e.x_advance) / 2, 185);
        cairo_text_path(t, name);
    };
    softShape(c, namePath, hex(0x3fb6ff), 0.9, 18);
    namePath(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 18);
    source(cr, hex(0x16224a));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    source(cr, hex(0xffffff));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 50, 0, 190);
    stop(g, 0, hex(0xfff6a8));
    stop(g, 0.5, hex(0xffc23a));
    stop(g, 1, hex(0xff7a1a));
    fillWith(cr, g);
    TextStyle ts;
    ts.size = 34;
    ts.colour = hex(0xbfe3ff);
    ts.outline = 3;
    ts.outlineColour = hex(0x10183a);
    text(cr, "吃 豆 · 长 大 · 称 霸 全 场", w / 2.0, 240, ts);
    return c;
}

Canvas UiSheet::headRing(int size, double inner) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, outer = size / 2.0 - 2;
    circle(cr, cx, cx, outer);
    circle(cr, cx, cx, inner);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, size, size);
    stop(g, 0, hex(0xfff1a8));
    stop(g, 0.5, hex(0xf3b634));
    stop(g, 1, hex(0xb8770e));
    fillWith(cr, g);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    circle(cr, cx, cx, inner + 1);
    cairo_set_line_width(cr, 2);
    source(cr, hex(0x6a4306));
    cairo_stroke(cr);
    circle(cr, cx, cx, outer - 1);
    cairo_set_line_width(cr, 2);
    source(cr, hex(0x6a4306));
    cairo_stroke(cr);
    return c;
}

Canvas UiSheet::loadingSnake(const SkinBook& skins) {
    Canvas c(560, 240);
    cairo_t* cr = c.cr();
    glowEllipse(cr, 280, 125, 270, 115, hex(0x4d99ff), 0.3);
    SnakeArt::drawSnake(cr, skins.skin(8), 40, 130, 0, 12, 26, 34);
    return c;
}

Canvas UiSheet::pageDot(bool filled) {
    Canvas c(36, 36);
    cairo_t* cr = c.cr();
    if (filled) {
        cairo_pattern_t* g = cairo_pattern_create_radial(18, 18, 4, 18, 18, 18);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.35, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
        paintWith(cr, g);
        sphere(cr, 18, 18, 10, theme::kGold);
    } else {
        circle(cr, 18, 18, 10);
        cairo_set_source_rgba(cr, 0.05, 0.08, 0.15, 0.8);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgba(cr, 0.6, 0.72, 0.95, 0.9);
        cairo_stroke(cr);
    }
    return c;
}

Canvas UiSheet::timesSign() {
    Canvas c(34, 34);
    Icons::cross(c.cr(), 17, 17, 30, hex(0xe8eefc));
    return c;
}

Canvas UiSheet::yuanSign() {
    Canvas c(40, 40);
    TextStyle ts;
    ts.size = 34;
    ts.colour = hex(0xffd85a);
    text(c.cr(), "¥", 20, 20, ts);
    return c;
}

Canvas UiSheet::toastDot() {
    // Both a loading dot and, stretched, the toast's backing: a lit blue rounded square whose
    // corners stay inside the thirds. Dark with a thin rim it read as an empty box at dot size.
    Canvas c(36, 36);
    cairo_t* cr = c.cr();
    roundRect(cr, 1, 1, 34, 34, 10);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 1, 0, 35);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.36, 0.66, 0.98, 0.95);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.13, 0.28, 0.62, 0.95);
    paint::fillWith(cr, body, true);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.7, 0.9, 1, 0.95);
    cairo_stroke(cr);
    roundRect(cr, 5, 3, 26, 8, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
    return c;
}

}  // namespace assetgen
