// Pictures the game opens as files rather than frames: the digit atlases, the default head and the
// health notice of the boot screen; and the program's icon for the desktop.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/SkinBook.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

class LoosePictures {
public:
    // Frames named by their path under the asset folder ("number/57.png").
    static std::vector<Frame> build(const SkinBook& skins);
    static Canvas digits(int glyphWidth, int glyphHeight);

private:
    static Canvas defaultHead(const SkinBook& skins);
    static Canvas healthTip();
    static Canvas appIcon(const SkinBook& skins);
};

}  // namespace assetgen
