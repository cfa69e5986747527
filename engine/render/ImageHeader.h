#pragma once
// The pixel size a PNG or JPEG picture declares in its header, read before anything is decoded:
// pictures are outside input (heads of other players, picked photos), and a few hundred
// kilobytes of PNG can declare gigabytes of pixels.

#include <cstdint>
#include <vector>

namespace eng {

class ImageHeader {
public:
    // False for anything but a PNG or JPEG header, or a damaged one. type: "PNG" or "JPG", the
    // names SDL_image's typed loader takes.
    static bool readDeclaredSize(const std::vector<uint8_t>& bytes, int& width, int& height,
                                 const char*& type);
};

}  // namespace eng
