/*
 * Looks a font up by file name and size, and on a miss finds the path, loads the bytes once and
 * opens the font over them. Open fonts keep reading from those bytes, so wherever both are dropped
 * the fonts go first. Callers get plain pointers that the cache owns and that end with clear().
 */
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {

FontCache::FontCache() {
    source_.fullPath = [](const std::string& file) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec) ? file : std::string();
    };
    source_.read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
}

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Closed here because members are destroyed only after this body, when TTF_Quit has already
    // run.
    fonts_.clear();
    files_.clear();
    if (initDone_) TTF_Quit();
}

bool FontCache::ensureInit() {
    if (initDone_) return true;
    if (TTF_Init() != 0) {
        // initDone_ stays false, so later calls try again but log nothing more.
        if (reported_.insert("").second) log("Font: SDL_ttf cannot start: %s", TTF_GetError());
        return false;
    }
    initDone_ = true;
    return true;
}

TTF_Font* FontCache::getFont(const std::string& file, int size) {
    if (size <= 0 || !ensureInit()) return nullptr;
    auto key = std::make_pair(file, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::string path = source_.fullPath(file);
    if (path.empty()) {
        if (reported_.insert(file).second) log("Font: %s not found; its labels stay empty", file.c_str());
        return nullptr;
    }
    auto bytes = files_.find(path);
    // An empty result is kept as well, so a failed read is not repeated until clear().
    if (bytes == files_.end()) bytes = files_.emplace(path, source_.read(path)).first;
    const std::vector<uint8_t>& data = bytes->second;
    // SDL reads these bytes in place; map entries do not move when others are added.
    SDL_RWops* source = data.empty() ? nullptr : SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    FontPtr font(source ? TTF_OpenFontRW(source, 1, size) : nullptr);
    if (!font) {
        if (reported_.insert(file).second) {
            log("Font: %s is not a usable font (%s); its labels stay empty", path.c_str(), TTF_GetError());
        }
        return nullptr;
    }
    TTF_Font* raw = font.get();
    fonts_[key] = std::move(font);
    return raw;
}

void FontCache::clear() {
    fonts_.clear();
    files_.clear();
}

}  // namespace eng
