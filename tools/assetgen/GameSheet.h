// The battle sheet "game.plist": heads and bodies of every skin, beans, shield, HUD pieces, medals.
#pragma once

#include "tools/assetgen/SkinBook.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

class GameSheet {
public:
    static SpriteSheet build(const SkinBook& skins);
    // Bean colours, "halo01.png" to "halo07.png".
    static Rgb beanColour(int n);
    static Canvas bean(int n);

private:
    static Canvas shield();
    static Canvas background();
    static Canvas knob();
    static Canvas joystickBase();
    static Canvas speedUp(bool held);
    static Canvas miniMap();
    static Canvas marker();
    static Canvas lengthBar();
    static Canvas rankBox();
    static Canvas borderGlow();
};

}  // namespace assetgen
