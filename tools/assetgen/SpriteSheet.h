// A named set of frames packed into one texture, written as NAME.png plus the NAME.plist frame index.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct Frame {
    std::string name;
    Canvas image;
};

class SpriteSheet {
public:
    explicit SpriteSheet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void add(std::string frameName, Canvas image);
    const std::vector<Frame>& frames() const { return frames_; }

    // Packs the frames (never rotated) and writes dir/NAME.png and dir/NAME.plist.
    bool write(const std::string& dir, std::string* error) const;

private:
    struct Placement {
        int x = 0, y = 0;
    };
    std::vector<Placement> pack(int* width, int* height) const;

    std::string name_;
    std::vector<Frame> frames_;
};

}  // namespace assetgen
