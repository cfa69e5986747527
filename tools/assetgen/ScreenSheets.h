// The sheets that single screens load while they are open: main menu ("start"), login, shop,
// settings ("set"), help and share ("weixin").
#pragma once

#include "tools/assetgen/SkinBook.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

class ScreenSheets {
public:
    static SpriteSheet start();
    static SpriteSheet login();
    static SpriteSheet shop(const SkinBook& skins);
    static SpriteSheet settings();
    static SpriteSheet help(const SkinBook& skins);
    static SpriteSheet share();

private:
    static Canvas modeButton(bool pk);
    static Canvas modeGlow();
    static Canvas menuIcon(Rgb colour, void (*icon)(cairo_t*, double, double, double, Rgb));
    static Canvas helpPage(const SkinBook& skins, int page);
    static Canvas checkBox(bool tick);
    static Canvas sectionHeader(const std::string& text, Rgb colour, int width);
    static Canvas shareIcon(int kind);
    static Canvas ring(bool pressed);
};

}  // namespace assetgen
