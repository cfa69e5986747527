#pragma once
// TrueType fonts by file and pixel size, opened once through SDL_ttf and kept for the process.
// Each font file is read into memory once and every size opens from those bytes, so drawing and
// measuring never seek in the file.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace eng {

// A font at one size, as the text functions of engine/render take it (only they look inside).
using Font = TTF_Font;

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

    // Declared before fonts_: the fonts read from these bytes close first.
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    std::set<std::string> reported_;
    bool initDone_ = false;
};

}  // namespace eng
