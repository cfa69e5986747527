// Mock screens for the contact sheet: frames placed as the game places them, nine-slice
// panels stretched as the engine stretches them.
#include "tools/assetgen/MockScene.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/SkinBook.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Draws a frame centred on (x, y), turned and scaled about its middle. A name that is not in the
// lookup is skipped silently, so a missing frame shows up as a gap in the mock screen.
void put(cairo_t* cr, const MockScene::FrameLookup& f, const std::string& name, double x, double y,
         double scale = 1, double rotation = 0) {
    auto it = f.find(name);
    if (it == f.end()) return;
    const Canvas& c = *it->second;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, c.surface(), -c.width() / 2.0, -c.height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Nine-slice drawing as the engine does it: corners kept, edges and middle stretched.
void slice(cairo_t* cr, const MockScene::FrameLookup& f, const std::string& name, double cx, double cy,
           double w, double h) {
    auto it = f.find(name);
    if (it == f.end()) return;
    const Canvas& c = *it->second;
    const double sw = c.width(), sh = c.height();
    // xs and ys cut the frame into thirds, dx and dy are the matching cuts on the screen. A frame
    // 60 wide stretched to 210 gets columns of 20, 170 and 20. Width and height must exceed two
    // thirds of the frame's, or the middle part has no room.
    const double xs[4] = {0, sw / 3, sw * 2 / 3, sw}, ys[4] = {0, sh / 3, sh * 2 / 3, sh};
    const double dx[4] = {cx - w / 2, cx - w / 2 + sw / 3, cx + w / 2 - sw / 3, cx + w / 2};
    const double dy[4] = {cy - h / 2, cy - h / 2 + sh / 3, cy + h / 2 - sh / 3, cy + h / 2};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // Painting covers the whole frame, so the clip limits each pass to its own cell. The
            // scale is 1 in the corners; the middle column of the example above is stretched by
            // 170 / 20 = 8.5.
            cairo_rectangle(cr, dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
            cairo_clip(cr);
            cairo_translate(cr, dx[i], dy[j]);
            cairo_scale(cr, (dx[i + 1] - dx[i]) / (xs[i + 1] - xs[i]),
                        (dy[j + 1] - dy[j]) / (ys[j + 1] - ys[j]));
            cairo_set_source_surface(cr, c.surface(), -xs[i], -ys[j]);
            // The filter belongs to the source pattern, so it has to be set again after each new
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

void label(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb colour) {
    paint::TextStyle ts;
    ts.size = size;
    ts.colour = colour;
    ts.bold = false;
    paint::text(cr, text, x, y, ts);
}

// Covers the screen from the upper left corner; tiles that stick out on the right and below are
// cut by the canvas.
void field(cairo_t* cr, const Canvas& tiles, int tileW, int tileH, int W, int H) {
    for (int ty = 0; ty * tileH < H; ++ty)
        for (int tx = 0; tx * tileW < W; ++tx) {
            // A fixed block of 2 x 2 wall tiles. The wall is the right half of the tile picture,
            // so for these cells the picture is moved left by one tile width.
            const bool wall = (tx == 12 || tx == 13) && (ty == 2 || ty == 3);
            cairo_save(cr);
            cairo_rectangle(cr, tx * tileW, ty * tileH, tileW, tileH);
            cairo_clip(cr);
            cairo_set_source_surface(cr, tiles.surface(), tx * tileW - (wall ? tileW : 0), ty * tileH);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

// A snake as the game lays it out: segments 48 px apart along a wavy path, scale 0.7.
void snake(cairo_t* cr, const MockScene::FrameLookup& f, int skin, double x, double y, double heading,
           int length, double wave) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < length; ++i) {
        double a = heading + std::sin(i * 0.35) * wave;
        if (i > 0) {
            x -= std::cos(a) * 48;
            y -= std::sin(a) * 48;
        }
        pts.push_back({x, y});
    }
    // From the tail forwards, so that each segment lies over the one behind it and the head is on
    // top.
    for (int i = length - 1; i >= 0; --i) {
        const auto& p = pts[i];
        const auto& q = pts[i > 0 ? i - 1 : 1];
        // A body segment looks at the one before it; the head has none, so it continues the line
        // from the second point to itself.
        double dir = i > 0 ? std::atan2(q.second - p.second, q.first - p.first)
                           : std::atan2(p.second - q.second, p.first - q.first);
        std::string name = i == 0 ? SkinBook::headName(skin)
                                  : SkinBook::bodyName(skin, SkinBook::variantAt(skin, i + 1, length));
        // Adds a quarter turn because the frames point up while direction 0 points right.
        put(cr, f, name, p.first, p.second, 0.7, dir + kPi / 2);
    }
}
}  // namespace

// Paints from back to front: field, beans, snakes, shield, then the controls.
Canvas MockScene::battle(const FrameLookup& f, const Canvas& tiles, int tileW, int tileH) {
    const int W = 1920, H = 1080;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    field(cr, tiles, tileW, tileH, W, H);
    // A fixed start value gives the same beans in every run, so two contact sheets can be
    // compared.
    unsigned seed = 5;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = (seed >> 8) % W;
        seed = seed * 1103515245u + 12345u;
        // Keeps the beans 150 px away from the upper and lower edges: y runs from 150 to 929.
        double y = 150 + (seed >> 8) % (H - 300);
        put(cr, f, "halo0" + std::to_string(i % 7 + 1) + ".png", x, y, 0.7);
    }
    snake(cr, f, 15, 960, 540, -0.3, 18, 0.35);
    snake(cr, f, 12, 1400, 800, 2.6, 14, 0.25);
    snake(cr, f, 27, 500, 300, 0.6, 12, 0.4);
    snake(cr, f, 24, 1500, 300, 3.6, 10, 0.3);
    // Placed up and left of the head at (500, 300), the side to which that snake's body trails.
    put(cr, f, "invincible.png", 500 - 150, 300 - 120, 2.4);
    put(cr, f, "lenbg.png", W / 2.0, 50);
    put(cr, f, "compass.png", 200, 160);
    put(cr, f, "player.png", 200 + 10, 160 - 5);
    put(cr, f, "rockerbg.png", 210, H - 210);
    // The knob is 40 right and 30 up from the middle of its base, so it looks pushed 50 px in that
    // direction.
    put(cr, f, "ball.png", 250, H - 240);
    put(cr, f, "speedup01.png", W - 210, H - 210);
    return c;
}

// Draws the main menu first and then, over it, the dimming layer with the settings dialog, so one
// picture shows both screens. The order matters: whatever comes before the dimming layer is
// darkened by it.
Canvas MockScene::menu(const FrameLookup& f, const Canvas& tiles, int tileW, int tileH) {
    const int W = 1920, H = 1080;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const Rgb grey = paint::hex(0x969696), white{1, 1, 1};
    // Screen coordinates of the game are y-up; here y grows downward, so y = H - gameY.
    field(cr, tiles, tileW, tileH, W, H);
    put(cr, f, "title.png", 960, H - 780);
    put(cr, f, "headbody.png", 120, H - 950);
    put(cr, f, "headbox.png", 120, H - 975);
    label(cr, "游客12345678", 120, H - 810, 32, grey);
    put(cr, f, "endlessbg.png", 780, H - 317, 1.0);
    put(cr, f, "endless.png", 780, H - 352);
    put(cr, f, "pk.png", 1263, H - 341);
    label(cr, "无尽模式", 770, H - 352 + 170 + 40, 44, white);
    label(cr, "PK模式", 1253, H - 341 + 170 + 40, 44, white);
    // icons, pos and names belong together by index. The positions are y-up and are turned over in
    // the loop: y = 133 becomes 947.
    const char* icons[6] = {"help01.png", "rank01.png",  "set01.png",
                            "skin01.png", "share01.png", "active01.png"};
    const double pos[6][2] = {{85, 133}, {250, 133}, {420, 133}, {1820, 985}, {1820, 800}, {1820, 620}};
    const char* names[6] = {"帮助", "排行榜", "设置", "皮肤", "分享", "活动"};
    for (int i = 0; i < 6; ++i) {
        put(cr, f, icons[i], pos[i][0], H - pos[i][1]);
        label(cr, names[i], pos[i][0] - 10, H - pos[i][1] + 62 + 36, 32, grey);
    }
    put(cr, f, "noticetip.png", 1870, H - 570);
    // The settings dialog over a dimmed screen.
    slice(cr, f, "s0004.png", W / 2.0, H / 2.0, W, H);
    const double dx = W / 2.0, dy = H / 2.0;
    // The title bar covers dy - 295 to dy - 230 and the panel dy - 197.5 to dy + 262.5.
    slice(cr, f, "box02.png", dx, dy - 262.5, 820, 65);
    slice(cr, f, "box07.png", dx, dy + 32.5, 820, 460);
    label(cr, "设置", dx, dy - 262.5, 32, white);
    put(cr, f, "exit02.png", dx + 410 + 20, dy - 262.5 - 20);
    put(cr, f, "musiceffect.png", dx - 262, dy - 142);
    label(cr, "背景音乐", dx - 112, dy - 59, 32, white);
    put(cr, f, "case.png", dx - 247, dy - 59);
    // The tick goes over its box. The second box further down gets none, so both states can be
    // seen.
    put(cr, f, "choose.png", dx - 247, dy - 59);
    label(cr, "游戏音效", dx + 189, dy - 59, 32, white);
    put(cr, f, "case.png", dx + 42, dy - 59);
    put(cr, f, "other.png", dx - 293, dy + 20);
    // Offsets from (dx, dy + 90), again y-up, which is why the second value is subtracted: -100
    // puts the last button at dy + 190.
    const double buttons[3][2] = {{300, 0}, {-11, 0}, {-11, -100}};
    const char* texts[3] = {"退出账号", "实名认证", "评价游戏"};
    for (int i = 0; i < 3; ++i) {
        slice(cr, f, "box09.png", dx + buttons[i][0], dy + 90 - buttons[i][1], 210, 70);
        label(cr, texts[i], dx + buttons[i][0], dy + 90 - buttons[i][1], 32, white);
    }
    // A toast and a tab pair at the top.
    slice(cr, f, "point01.png", 1500, 140, 420, 110);
    label(cr, "皮肤购买成功", 1500, 140, 60, paint::hex(0xffde54));
    slice(cr, f, "box05.png", 400, 300, 277, 88);
    label(cr, "长度榜", 400, 300, 36, {0, 0, 0});
    // The tabs are 277 wide but 232 apart, so this one overlaps the first by 45 px and is drawn
    // over it.
    slice(cr, f, "box04.png", 400 + 232, 300, 277, 88);
    label(cr, "击杀榜", 400 + 232, 300, 36, grey);
    return c;
}

// Shows ten cells of the skin shop in two rows over the dimmed field, mixing owned, worn and
// priced skins so that each kind of button appears.
Canvas MockScene::shop(const FrameLookup& f, const Canvas& tiles, int tileW, int tileH) {
    const int W = 1920, H = 1080;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const Rgb grey = paint::hex(0x969696), white{1, 1, 1};
    field(cr, tiles, tileW, tileH, W, H);
    slice(cr, f, "s0004.png", W / 2.0, H / 2.0, W, H);
    put(cr, f, "gold.png", 1470, H - 1020);
    put(cr, f, "buybox.png", 1600, H - 1020);
    label(cr, "128", 1600, H - 1020, 36, white);
    put(cr, f, "buygold.png", 1740, H - 1020);
    put(cr, f, "exit01.png", 1800, H - 85);
    const char* names[10] = {"翠绿小蛇", "深海蓝", "烈焰红", "柠檬黄",   "葡萄紫",
                             "冰晶白",   "珊瑚蛇", "青花瓷", "星光魔法", "猛虎"};
    for (int row = 0; row < 2; ++row)
        for (int col = 1; col <= 5; ++col) {
            // The first row shows skins 1 to 5, the second 11 to 15; the names are listed in the
            // same order and do not follow the id.
            const int id = row == 0 ? col : 10 + col;
            // base is the lower edge from which the parts of a cell are measured upwards: 540 for
            // the first row and 940 for the second. The columns are centred at 225, 575 and so on
            // up to 1625.
            const double x = 80 + (col - 1) * 350 + 145, base = H - (160 + 780 - 400 * (row + 1));
            put(cr, f, "cellBg.png", x, base - 210);
            const std::string n = SkinBook::numbered("player", id) + ".png";
            // From id 8 on, the figure moves left to make room for a second picture. With the ids
            // used here that is the whole second row.
            if (id >= 8) {
                put(cr, f, n, x - 35, base - 230);
                put(cr, f, "linesbg.png", x + 60, base - 230);
                put(cr, f, SkinBook::numbered("lines", id) + ".png", x + 60 - 60 + 67, base - 230);
            } else {
                put(cr, f, n, x, base - 230);
            }
            label(cr, names[row * 5 + col - 1], x + 15, base - 360, 28, grey);
            // Skins 1 to 3 count as owned and 2 as the one in use; the others show a price with a
            // coin.
            const bool owned = id <= 3;
            slice(cr, f, owned ? (id == 2 ? "goout.png" : "box09.png") : "box09.png", x, base - 80, 165, 60);
            if (owned) {
                label(cr, id == 2 ? "使用中" : "使用", x, base - 80, 30, white);
            } else {
                label(cr, "10", x - 30, base - 80, 30, white);
                // The factor brings 72 px down to 60, the height of the button.
                put(cr, f, "gold.png", x + 45, base - 80, 60.0 / 72);
            }
        }
    return c;
}

}  // namespace assetgen
