// "ui.plist": panels, buttons and widgets that every screen shares (loaded once at boot).
#pragma once

#include "tools/assetgen/SkinBook.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

class UiSheet {
public:
    static SpriteSheet build(const SkinBook& skins);
    static Canvas title();
    static Canvas headRing(int size, double innerRadius);

private:
    static Canvas loadingSnake(const SkinBook& skins);
    static Canvas pageDot(bool filled);
    static Canvas timesSign();
    static Canvas yuanSign();
    static Canvas toastDot();
};

}  // namespace assetgen
