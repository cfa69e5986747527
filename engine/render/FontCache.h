#pragma once
// TrueType fonts by file and pixel size, opened once through SDL_ttf and kept for the process.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/render/SdlHandles.h"

namespace eng {

class FontCache {
public:
    static FontCache& getInstance();
    ~FontCache();

    // The font `file` (looked up through FileUtils) at `size` pixels; null when it is missing or
    // not a font (logged once per file, so a label per frame does not flood the log).
    TTF_Font* getFont(const std::string& file, int size);
    void clear();

private:
    FontCache() = default;
    bool ensureInit();

    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    std::set<std::string> reported_;
    bool initDone_ = false;
};

}  // namespace eng
