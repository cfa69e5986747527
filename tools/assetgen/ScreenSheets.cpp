// The per-screen sheets: main menu buttons and icons, login notice, shop previews and cards,
// settings check boxes, help pages and the share screen.
#include "tools/assetgen/ScreenSheets.h"

#include <cmath>

#include "tools/assetgen/GameSheet.h"
#include "tools/assetgen/SnakeArt.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/UiSheet.h"

namespace assetgen {

using namespace paint;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Draws c with its middle at (cx, cy). The scale is applied around that point, so changing it
// never moves the picture's centre: a 44-pixel canvas placed at 122 covers 100 to 144 at scale 1,
// and 78 to 166 at scale 2.
void paintCanvas(cairo_t* cr, const Canvas& c, double cx, double cy, double scale = 1) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, c.surface(), -c.width() / 2.0, -c.height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}
}  // namespace

// ---- main menu ----

Canvas ScreenSheets::modeButton(bool pk) {
    const int size = 340;
    Rgb col = pk ? hex(0xe8485a) : hex(0x2fb9e8);
    Canvas c = UiArt::roundButton(size, col, pk ? Icons::swords : Icons::infinity, 0.42);
    cairo_t* cr = c.cr();
    TextStyle ts;
    // The Chinese label has full-width characters, each about as wide as the font size, so it
    // takes roughly 100 pixels at 50. The Latin letters are narrower and can be set larger.
    ts.size = pk ? 64 : 50;
    ts.colour = {1, 1, 1};
    ts.outline = 4;
    ts.outlineColour = darken(col, 0.6);
    // The label's middle lies at 0.76 of 340, about y 258, well below the button's centre at 170,
    // and it is drawn after the button so that it lies on top of the icon.
    text(cr, pk ? "PK" : "无尽", size / 2.0, size * 0.76, ts);
    return c;
}

Canvas ScreenSheets::modeGlow() {
    Canvas c(300, 90);
    // The ellipse spans x 10 to 290 and y 9 to 81, so the glow has faded to nothing before it
    // meets the edge of the 300 by 90 canvas.
    glowEllipse(c.cr(), 150, 45, 140, 36, hex(0x66ccff), 0.55);
    return c;
}

// The icon is a plain function pointer, so a lambda passed here can't capture anything.
Canvas ScreenSheets::menuIcon(Rgb colour, void (*icon)(cairo_t*, double, double, double, Rgb)) {
    return UiArt::roundButton(124, colour, icon, 0.5);
}

SpriteSheet ScreenSheets::start() {
    SpriteSheet sheet("start");
    sheet.add("endless.png", modeButton(false));
    sheet.add("pk.png", modeButton(true));
    sheet.add("endlessbg.png", modeGlow());
    sheet.add("help01.png", menuIcon(hex(0x3b8fe8), Icons::question));
    sheet.add("rank01.png", menuIcon(hex(0xf0a020), Icons::trophy));
    sheet.add("set01.png", menuIcon(hex(0x6c7a96), Icons::gear));
    sheet.add("skin01.png", menuIcon(hex(0x9b5cf0), Icons::shirt));
    sheet.add("share01.png", menuIcon(hex(0x3fc25a), Icons::share));
    sheet.add("active01.png", menuIcon(hex(0xe8485a), Icons::gift));
    {  // activity marker: a small glowing red badge
        Canvas c(48, 48);
        cairo_t* cr = c.cr();
        // The glow goes down first because softShape paints straight onto the canvas. Its disc of
        // radius 15, spread by the blur, then shows around the sphere of radius 14.
        softShape(
            c, [](cairo_t* t) { circle(t, 24, 24, 15); }, hex(0xff3040), 0.8, 6);
        sphere(cr, 24, 24, 14, hex(0xff3846));
        TextStyle ts;
        ts.size = 22;
        text(cr, "!", 24, 24, ts);
        // std::move gives the canvas up to the sheet, so all drawing on it has to be finished by
        // this point.
        sheet.add("noticetip.png", std::move(c));
    }
    {  // plate behind the player's head and name
        PanelStyle st = UiArt::style(hex(0x22304e), hex(0x141c30), hex(0x4f6fa8), 30, 8, 3);
        st.alpha = 0.85;
        Canvas c = UiArt::panel(210, 250, st);
        sheet.add("headbody.png", std::move(c));
    }
    {  // ring over the 120-point head, with a small badge that invites a tap
        Canvas c = UiSheet::headRing(150, 60);
        // The badge's centre is at 122 of 150 on both axes, which puts it at the lower right, over
        // the ring painted just before.
        paintCanvas(c.cr(), UiArt::roundButton(44, hex(0x3b8fe8), Icons::plus, 0.5), 122, 122);
        sheet.add("headbox.png", std::move(c));
    }
    return sheet;
}

// ---- login ----

SpriteSheet ScreenSheets::login() {
    SpriteSheet sheet("login");
    Canvas c(720, 250);
    cairo_t* cr = c.cr();
    TextStyle ts;
    ts.size = 34;
    ts.colour = hex(0xd6e2ff);
    const char* lines[4] = {"游客账号的数据只保存在本机，", "卸载游戏或更换设备后将无法找回。",
                            "建议使用微信登录，数据云端同步更安全。", "确定以游客身份开始游戏吗？"};
    for (int i = 0; i < 4; ++i) {
        // The last line is the question the player has to answer, so it is picked out in yellow
        // from the three lines of warning.
        ts.colour = i == 3 ? hex(0xffd85a) : hex(0xd6e2ff);
        // The rows are 58 apart, with their middles at y 40, 98, 156 and 214, which leaves 36
        // pixels below the last one in the 250-high canvas. A fifth row would not fit without more
        // height.
        text(cr, lines[i], 360, 40 + i * 58, ts);
    }
    sheet.add("instruction.png", std::move(c));
    return sheet;
}

// ---- shop ----

SpriteSheet ScreenSheets::shop(const SkinBook& skins) {
    SpriteSheet sheet("shop");
    for (const Skin& s : skins.skins()) {
        sheet.add(SkinBook::numbered("player", s.id) + ".png", SnakeArt::preview(s));
        // A skin with an id below 8 gets a preview but no "lines" frame, so code that looks frames
        // up by id has to allow for that gap.
        if (s.id >= 8) sheet.add(SkinBook::numbered("lines", s.id) + ".png", SnakeArt::lines(s));
    }
    {
        PanelStyle st = UiArt::style(hex(0x0e1628), hex(0x18233c), hex(0x3a5486), 16, 0, 2);
        sheet.add("linesbg.png", UiArt::panel(120, 190, st));
    }
    {  // skin card: the picture a tap must land on. Cards stand 350 points apart with the first
        // one's middle 145 points into the table, so at most 290 wide fit inside it.
        PanelStyle st = UiArt::style(hex(0x2b3c62), hex(0x182339), hex(0x5676b4), 24, 8, 3);
        st.gloss = 0.25;
        Canvas card = UiArt::panel(284, 380, st);
        cairo_t* cr = card.cr();
        // The name plate near the top (names sit at y 360 of the 400-point row, the card's top).
        roundRect(cr, 22, 14, 240, 44, 14);
        // The plate runs from x 22 to 262, leaving 22 on each side of the 284-wide card, so a
        // change to the card's width needs a new plate width too.
        cairo_set_source_rgba(cr, 0.02, 0.04, 0.1, 0.45);
        cairo_fill(cr);
        sheet.add("cellBg.png", std::move(card));
    }
    {  // gold counter box
        PanelStyle st = UiArt::style(hex(0x0b1222), hex(0x141e36), hex(0xe0b84a), 26, 3, 3);
        st.shadowAlpha = 0.4;
        sheet.add("buybox.png", UiArt::panel(220, 62, st));
    }
    sheet.add("buygold.png", UiArt::roundButton(76, theme::kGreen, Icons::plus, 0.5));
    return sheet;
}

// ---- settings ----

Canvas ScreenSheets::checkBox(bool tick) {
    Canvas c(60, 60);
    cairo_t* cr = c.cr();
    // The ticked frame holds just the mark, without a box, so it reads as a ticked box when laid
    // over the unticked frame. Both are 60 by 60, which keeps them lined up.
    if (tick) {
        // A dark copy, 1 pixel right and 3 down, goes first and serves as the shadow of the bright
        // mark.
        Icons::check(cr, 31, 32, 44, hex(0x1b6e1e));
        Icons::check(cr, 30, 29, 44, hex(0x6cff6a));
        return c;
    }
    roundRect(cr, 6, 6, 48, 48, 10);
    // fillVertical keeps the path, so the stroke below outlines the same rectangle. The 3-wide
    // line reaches 1.5 pixels beyond it, to 4.5 and 55.5, still inside the canvas.
    fillVertical(cr, 6, 54, hex(0x0a1020), hex(0x1a2642));
    cairo_set_line_width(cr, 3);
    source(cr, hex(0x7fa2e0));
    cairo_stroke(cr);
    return c;
}

Canvas ScreenSheets::sectionHeader(const std::string& label, Rgb colour, int width) {
    Canvas c(width, 56);
    cairo_t* cr = c.cr();
    // The radius is half the height of 44, which rounds the left end completely. The plate's
    // middle is y 28, the same y the label is centred on.
    roundRect(cr, 2, 6, width - 4, 44, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, width, 0);
    stop(g, 0, colour, 0.9);
    // The plate fades out completely toward the right, so its right end can't be seen. The text
    // doesn't adapt to the width: a longer label needs a larger width from the caller, or it is
    // cut at the canvas edge.
    stop(g, 1, colour, 0);
    fillWith(cr, g);
    TextStyle ts;
    ts.size = 30;
    ts.align = Align::Left;
    text(cr, label, 24, 28, ts);
    return c;
}

SpriteSheet ScreenSheets::settings() {
    SpriteSheet sheet("set");
    sheet.add("case.png", checkBox(false));
    sheet.add("choose.png", checkBox(true));
    // The settings place the two headers' middles 31 points (37 on screen, scaled 1.2) apart in x:
    // the second is 62 narrower, so both start at the same left edge inside the panel's border.
    sheet.add("musiceffect.png", sectionHeader("声音设置", theme::kBlue, 220));
    sheet.add("other.png", sectionHeader("其他", theme::kPurple, 158));
    return sheet;
}

// ---- help ----

Canvas ScreenSheets::helpPage(const SkinBook& skins, int page) {
    // The game puts a page's middle 250 points above the bottom of a 733-point view, with the page
    // dots just above that bottom: the art fills the top 580 rows and the 180 below stay clear, so
    // it sits inside the frame above the dots instead of being cut by the view's edge.
    const int w = 1520, h = 760;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    TextStyle head;
    head.size = 56;
    head.colour = hex(0xffd85a);
    head.outline = 3;
    head.outlineColour = hex(0x10183a);
    head.align = Align::Left;
    TextStyle body;
    body.size = 38;
    body.bold = false;
    body.colour = hex(0xd6e2ff);
    body.align = Align::Left;
    // Text begins at the exact middle of the 1520-wide page, 40 pixels right of the picture panel,
    // which ends at x 720. Lines are not wrapped, so each has to fit in the remaining 760 pixels.
    const double tx = 760;
    // The left half illustrates, the right half explains.
    roundRect(cr, 20, 20, 700, 540, 30);
    cairo_set_source_rgba(cr, 0.05, 0.09, 0.18, 0.8);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.35, 0.5, 0.8, 0.6);
    cairo_stroke(cr);
    // Pages are numbered from 1, and a number other than 1 or 2 gives the third page.
    if (page == 1) {
        SnakeArt::drawSnake(cr, skins.skin(2), 380, 420, -0.6, 9, 30, 30);
        // The translate lets the joystick be drawn around its own centre. The matching restore has
        // to come before the text, which is placed in page coordinates.
        cairo_save(cr);
        cairo_translate(cr, 170, 400);
        circle(cr, 0, 0, 120);
        cairo_set_source_rgba(cr, 0.3, 0.5, 0.9, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgba(cr, 0.6, 0.8, 1, 0.7);
        cairo_stroke(cr);
        // The knob is pushed 45 right and 45 up, about 64 pixels from the centre. With its radius
        // of 46 it reaches 110, so it stays inside the base of radius 120.
        sphere(cr, 45, -45, 46, hex(0x6fb6ff));
        cairo_restore(cr);
        text(cr, "操控方向", tx, 90, head);
        text(cr, "按住左下角的摇杆并拖动，", tx, 200, body);
        text(cr, "小蛇就会朝摇杆的方向游动。", tx, 260, body);
        text(cr, "在键盘上也可以用方向键或", tx, 360, body);
        text(cr, "W A S D 转向。", tx, 420, body);
    } else if (page == 2) {
        SnakeArt::drawSnake(cr, skins.skin(22), 90, 300, -0.15, 12, 28, 40);
        // Four speed lines, each 50 long, step 30 right and 25 down: the first runs from x 95 to
        // 45 at y 250, the last from 185 to 135 at y 325. They gather in one path and are stroked
        // together below.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 95 + i * 30, 250 + i * 25);
            cairo_line_to(cr, 45 + i * 30, 250 + i * 25);
        }
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.7);
        cairo_stroke(cr);
        Canvas button = UiArt::roundButton(180, hex(0xffb02e), Icons::bolt, 0.55);
        paintCanvas(cr, button, 590, 450);
        text(cr, "加速冲刺", tx, 90, head);
        text(cr, "按住右下角的闪电按钮加速，", tx, 200, body);
        text(cr, "速度翻倍，但会慢慢消耗长度。", tx, 260, body);
        text(cr, "电脑上按住空格键也能加速。", tx, 360, body);
        text(cr, "身体太短时无法加速。", tx, 420, body);
    } else {
        // The remainders scatter the beans in a fixed pattern, so each run draws the same page.
        // Bean 7 lands at x 80 + 679 % 600 = 159 and y 80 + 427 % 200 = 107. Centres stay within x
        // 80 to 679 and y 80 to 279, inside the panel.
        for (int i = 0; i < 14; ++i) {
            // The kind cycles through 1 to 7, so the 14 beans show each kind twice.
            Canvas b = GameSheet::bean(i % 7 + 1);
            paintCanvas(cr, b, 80 + (i * 97) % 600, 80 + (i * 61) % 200, 1.3);
        }
        // Later drawings cover earlier ones: the snakes lie over the beans, and the medal over
        // both.
        SnakeArt::drawSnake(cr, skins.skin(15), 90, 470, -0.05, 10, 28, 30);
        SnakeArt::drawSnake(cr, skins.skin(3), 600, 320, 2.1, 6, 26, 14);
        Canvas medal = UiArt::medal(120, theme::kGold, 1);
        paintCanvas(cr, medal, 620, 470);
        text(cr, "吃豆长大", tx, 90, head);
        text(cr, "吃掉发光的能量豆就能变长。", tx, 200, body);
        text(cr, "让对手撞上你的身体即可击杀，", tx, 260, body);
        text(cr, "它会化作一地美食。", tx, 320, body);
        text(cr, "小心：撞到地图边界或别人的身体会出局！", tx, 420, body);
    }
    return c;
}

SpriteSheet ScreenSheets::help(const SkinBook& skins) {
    SpriteSheet sheet("help");
    for (int p = 1; p <= 3; ++p) sheet.add(SkinBook::numbered("page", p) + ".png", helpPage(skins, p));
    return sheet;
}

// ---- share and about ----

Canvas ScreenSheets::shareIcon(int kind) {
    // 1 WeChat friends (chat bubbles), 2 moments (aperture), 3 favourites (star).
    const Rgb colours[3] = {hex(0x2fc25a), hex(0x2f8fe8), hex(0xf0a020)};
    const IconFn icons[3] = {Icons::chat, Icons::aperture, Icons::star};
    // kind counts from 1 while the arrays count from 0. It has to be 1, 2 or 3, since nothing here
    // checks it before indexing.
    return UiArt::roundButton(190, colours[kind - 1], icons[kind - 1], 0.55);
}

Canvas ScreenSheets::ring(bool pressed) {
    const int size = 240;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0;
    if (pressed) {
        softShape(
            c,
            [&](cairo_t* t) {
                // Both circles run the same way round, so the default winding rule would fill the
                // whole disc. Even-odd leaves the band between 94 and 110, whose middle, 102, is
                // the radius of the sharp ring drawn over the glow.
                circle(t, cx, cx, 110);
                circle(t, cx, cx, 94);
                cairo_set_fill_rule(t, CAIRO_FILL_RULE_EVEN_ODD);
            },
            hex(0xffd85a), 0.9, 10);
        circle(cr, cx, cx, 102);
        cairo_set_line_width(cr, 8);
        source(cr, hex(0xffe7a0));
        cairo_stroke(cr);
        return c;
    }
    // A dashed arc ring with a bright head: turning, it reads as a sweep.
    for (int i = 0; i < 24; ++i) {
        // Each of the 24 steps is 15 degrees: 7.5 of dash, then 7.5 of gap. The round caps add 2.5
        // pixels at both ends of a dash, so a wider line would narrow the gaps.
        double a0 = i * 2 * kPi / 24, a1 = a0 + kPi / 24;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cx, 106, a0, a1);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Each dash is stroked on its own because its alpha differs, rising from 0.25 for the
        // first to about 0.92 for the last.
        cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.25 + 0.7 * i / 24.0);
        cairo_stroke(cr);
    }
    // The head sits at angle 0, just past the end of the brightest dash at 352.5 degrees. Angles
    // grow clockwise on screen, so the tail fades out behind a head that leads a clockwise turn.
    // Its right edge is at x 233, inside the 240-wide canvas.
    circle(cr, cx + 106, cx, 7);
    source(cr, {1, 1, 1});
    cairo_fill(cr);
    return c;
}

SpriteSheet ScreenSheets::share() {
    SpriteSheet sheet("weixin");
    // The frame numbers don't follow the kinds of shareIcon: 01 shows kind 2, 02 shows kind 3 and
    // 03 shows kind 1.
    sheet.add("weixin01.png", shareIcon(2));
    sheet.add("weixin02.png", shareIcon(3));
    sheet.add("weixin03.png", shareIcon(1));
    sheet.add("ring01.png", ring(false));
    sheet.add("ring02.png", ring(true));
    {
        Canvas c(620, 210);
        cairo_t* cr = c.cr();
        TextStyle ts;
        ts.size = 34;
        ts.colour = hex(0xd6e2ff);
        ts.align = Align::Left;
        // The title's style is filled in by position, so the values depend on the field order of
        // TextStyle: size, colour, alpha, bold, outline, outline colour, align. Reordering or
        // inserting fields there changes what they mean here.
        text(cr, "灵蛇大作战", 10, 30, TextStyle{44, hex(0xffd85a), 1, true, 3, hex(0x10183a), Align::Left});
        text(cr, "分享给好友，每次可得金币奖励。", 10, 95, ts);
        text(cr, "感谢游玩！意见与建议欢迎访问官网。", 10, 150, ts);
        sheet.add("about01.png", std::move(c));
    }
    {
        Canvas c = UiArt::button(200, 76, theme::kBlue, 22);
        // Icon and label share the middle line y 35, 3 pixels above the middle of the 76-high
        // canvas, so moving one means moving the other.
        Icons::globe(c.cr(), 46, 35, 40, {1, 1, 1});
        TextStyle ts;
        ts.size = 32;
        ts.outline = 2;
        ts.outlineColour = darken(theme::kBlue, 0.6);
        text(c.cr(), "官网", 122, 35, ts);
        sheet.add("website.png", std::move(c));
    }
    return sheet;
}

}  // namespace assetgen
