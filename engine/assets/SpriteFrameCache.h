#pragma once
// Sprite frames by name, read from property-list sheets ("game.plist" beside "game.png").

#include <map>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the sheet; false (and one log line) when the sheet or its picture is
    // missing or unreadable. A frame name already present is replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    void removeSpriteFramesFromFile(const std::string& plist);
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // Null and one log line when no sheet has this frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line, for callers that try several names.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    struct Sheet {
        std::vector<std::string> frameNames;
        Texture2D* texture = nullptr;
    };
    std::map<std::string, Sheet> sheets_;  // by plist name
};

}  // namespace eng
