/*
 * Loads sprite sheets and keeps their frames in one table by name. addSpriteFramesWithFile reads a
 * property list, gets its picture through TextureCache and makes a frame from each usable entry,
 * while sheets_ notes which names came from that list. removeSpriteFramesFromFile works from this
 * note, so it needs the same string that was used for loading. Names are shared by all sheets: a
 * later frame replaces an earlier one of the same name.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <cstdio>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// "{{x,y},{w,h}}"
bool parseRect(const std::string& text, Rect* out) {
    float x, y, w, h;
    // A result of 4 means that all numbers were read. The blanks in the format match any white
    // space or none, so {{2,4},{30,16}} gives x 2, y 4, width 30 and height 16.
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    *out = Rect(x, y, w, h);
    // The output is already set when a negative size makes this false, so callers must check the
    // result before using it.
    return w >= 0 && h >= 0;
}

// "{a,b}"
bool parsePair(const std::string& text, float* a, float* b) {
    return std::sscanf(text.c_str(), " { %f , %f }", a, b) == 2;
}

// The slash is kept so that a file name can be appended directly: ui/hud.plist gives ui/, and a
// name without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Looks a field up under two spellings, the first one winning. The result may refer into the map,
// which must outlive it.
const Value& member(const ValueMap& map, const char* a, const char* b) {
    auto it = map.find(a);
    if (it != map.end()) return it->second;
    it = map.find(b);
    return it != map.end() ? it->second : Value::Null;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: sheet %s not found; its frames stay missing", plist.c_str());
        return false;
    }
    ValueMap root = files.getValueMapFromFile(fullPath);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: %s has no \"frames\" dictionary", fullPath.c_str());
        return false;
    }
    // The picture sits beside the sheet; by default it is named like the sheet.
    std::string textureName;
    auto metaIt = root.find("metadata");
    if (metaIt != root.end()) {
        const ValueMap& meta = metaIt->second.asValueMap();
        auto nameIt = meta.find("textureFileName");
        if (nameIt != meta.end()) textureName = nameIt->second.asString();
    }
    if (textureName.empty()) {
        // For example, ui/hud.plist leads to ui/hud.png.
        textureName = fullPath.substr(0, fullPath.rfind('.')) + ".png";
    } else {
        textureName = directoryOf(fullPath) + textureName;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: picture %s of sheet %s could not be loaded", textureName.c_str(),
            plist.c_str());
        return false;
    }
    // The record is made only after the checks above, so a sheet that fails to load leaves none
    // behind.
    Sheet& sheet = sheets_[plist];
    sheet.texture = texture;
    int skipped = 0;
    for (const auto& [name, entry] : framesIt->second.asValueMap()) {
        const ValueMap& f = entry.asValueMap();
        Rect rect;
        float ox = 0, oy = 0, sw = 0, sh = 0;
        // The rectangle is looked at only once it has parsed, and it must lie within the picture:
        // in one 256 pixels wide, x 240 with width 32 ends at 272, so the frame is skipped.
        if (!parseRect(member(f, "frame", "textureRect").asString(), &rect) ||
            member(f, "rotated", "textureRotated").asBool() || rect.getMaxX() > texture->getPixelsWide() ||
            rect.getMaxY() > texture->getPixelsHigh()) {
            ++skipped;
            continue;
        }
        // Text with no number to read leaves the zeros set above. That means no offset, and a zero
        // source size makes SpriteFrame::create use the rectangle's size.
        parsePair(member(f, "offset", "spriteOffset").asString(), &ox, &oy);
        parsePair(member(f, "sourceSize", "spriteSourceSize").asString(), &sw, &sh);
        frames_[name] = SpriteFrame::create(texture, rect, name, Vec2(ox, oy), Size(sw, sh));
        sheet.frameNames.push_back(name);
    }
    if (skipped > 0) {
        log("SpriteFrameCache: %s: %d frames skipped (bad or rotated rectangle)", plist.c_str(), skipped);
    }
    // Skipped frames do not count as failure, even if no entry was usable.
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second.frameNames) {
        auto frame = frames_.find(name);
        // A later sheet may have replaced the frame; only remove what this sheet made.
        if (frame != frames_.end() && frame->second->getTexture() == it->second.texture) frames_.erase(frame);
    }
    // This comes last because the loop reads the names from the record.
    sheets_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    // A null frame is ignored and leaves an existing entry of that name in place.
    if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both tables go together; a sheet record left behind would list frames that are gone.
    frames_.clear();
    sheets_.clear();
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    // The cache keeps its own reference, so a caller who needs the frame after its removal must
    // hold one too.
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    // Each miss is logged; findSpriteFrame asks the same question silently.
    if (!frame) log("SpriteFrameCache: no sprite frame named '%s' (is its sheet loaded?)", name.c_str());
    return frame;
}

}  // namespace eng
