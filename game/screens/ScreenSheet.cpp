#include "game/screens/ScreenSheet.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

ScreenSheet::ScreenSheet(std::string sheetName) : name(std::move(sheetName)) {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(name + ".plist");
}

ScreenSheet::~ScreenSheet() {
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(name + ".plist");
    eng::TextureCache::getInstance().removeTextureForKey(name + ".png");
}
