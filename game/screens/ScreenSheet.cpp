#include "game/screens/ScreenSheet.h"

#include <map>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

namespace {

struct Holding {
    int holders = 0;
    bool keptElsewhere = false;  // in the caches before its first holder (the menu keeps its own)
};

// Sheets held by live screens, by name (main thread only, like every screen).
std::map<std::string, Holding>& holdings() {
    static std::map<std::string, Holding> held;
    return held;
}

}  // namespace

ScreenSheet::ScreenSheet(std::string sheetName) : name(std::move(sheetName)) {
    auto& frames = eng::SpriteFrameCache::getInstance();
    Holding& holding = holdings()[name];
    if (holding.holders++ == 0) holding.keptElsewhere = frames.isSpriteFramesWithFileLoaded(name + ".plist");
    frames.addSpriteFramesWithFile(name + ".plist");
}

ScreenSheet::~ScreenSheet() {
    auto held = holdings().find(name);
    if (held == holdings().end() || --held->second.holders > 0) return;
    const bool keptElsewhere = held->second.keptElsewhere;
    holdings().erase(held);
    if (keptElsewhere) return;
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(name + ".plist");
    eng::TextureCache::getInstance().removeTextureForKey(name + ".png");
}
