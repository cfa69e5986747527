// The shared look of the interface: stretchable panels and buttons, round icon buttons, icons,
// medals and captioned pictures, all in one dark glassy style with warm accents.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

struct PanelStyle {
    Rgb top{0.16, 0.22, 0.35};
    Rgb bottom{0.09, 0.13, 0.22};
    Rgb border{0.35, 0.5, 0.75};
    double borderWidth = 3;
    double radius = 20;
    int margin = 8;  // transparent room for the soft shadow
    double shadowAlpha = 0.55;
    double gloss = 0;  // strength of the glass highlight, 0 for none
    double lip = 0;    // height of the darker bottom edge that makes buttons look pressable
    Rgb lipColour{0, 0, 0};
    double alpha = 1;       // opacity of the fill
    bool innerLine = true;  // thin light line inside the border
    // The panel runs to the picture's top (bottom) edge with no shadow room there, so a panel
    // stacked against that edge meets it without a gap (a dialog's title bar on its body).
    bool flushTop = false;
    bool flushBottom = false;
};

class UiArt {
public:
    // Stretchable pictures keep every rounded corner inside a third of each side, so the engine's
    // default nine-slice insets stretch only the flat middle.
    static Canvas panel(int w, int h, const PanelStyle& style);
    // A panel style from its colours and geometry (a margin of 0 leaves no room for a shadow).
    static PanelStyle style(Rgb top, Rgb bottom, Rgb border, double radius, int margin, double borderWidth);
    static Canvas button(int w, int h, Rgb colour, double radius);
    static Canvas roundButton(int size, Rgb colour, const IconFn& icon, double iconScale = 0.5);
    static Canvas medal(int size, Rgb colour, int place);
    static Canvas caption(int w, int h, const std::string& text, double fontSize, Rgb colour);
};

namespace theme {
const Rgb kOrange = paint::hex(0xff9f2e);
const Rgb kGreen = paint::hex(0x43c65a);
const Rgb kTeal = paint::hex(0x22b8c8);
const Rgb kBlue = paint::hex(0x3b7ddd);
const Rgb kRed = paint::hex(0xe5484d);
const Rgb kPurple = paint::hex(0x8e5bea);
const Rgb kGold = paint::hex(0xffc93c);
const Rgb kPanelTop = paint::hex(0x243352);
const Rgb kPanelBottom = paint::hex(0x151e33);
const Rgb kPanelBorder = paint::hex(0x5b7fbd);
}  // namespace theme

}  // namespace assetgen
