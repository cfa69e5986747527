#pragma once
// TrueType fonts by file and pixel size, opened once through SDL_ttf and kept for the process.
// Each font file is read into memory once and every size opens from those bytes, so drawing and
// measuring never seek in the file.

#include <cstdint>
#include <functional>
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

    // The font `file` (looked up through the file source) at `size` pixels; null when it is
    // missing or not a font (logged once per file, so a label per frame does not flood the log).
    TTF_Font* getFont(const std::string& file, int size);
    void clear();

    // Where font files come from: the full path of a file name ("" when there is none) and the
    // bytes at a full path. Until one is set, names are plain paths; FileUtils hands over its
    // search paths when it starts, so fonts are found like every other data file.
    struct FileSource {
        std::function<std::string(const std::string& file)> fullPath;
        std::function<std::vector<uint8_t>(const std::string& path)> read;
    };
    void setFileSource(FileSource source) { source_ = std::move(source); }

private:
    FontCache();
    bool ensureInit();

    // Declared before fonts_: the fonts read from these bytes close first.
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    std::set<std::string> reported_;
    bool initDone_ = false;
    FileSource source_;
};

}  // namespace eng
