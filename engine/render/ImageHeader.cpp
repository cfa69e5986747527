// Declared picture sizes: the PNG header chunk, or the first JPEG start-of-frame segment.

#include "engine/render/ImageHeader.h"

#include <algorithm>

namespace eng {
namespace {

uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

bool pngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk first: length 13, type, width, height.
    if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    if (bigEndian(b, 8, 4) != 13 || bigEndian(b, 12, 4) != 0x49484452u) return false;
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool jpegSize(const std::vector<uint8_t>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;          // image end or scan before any frame
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {  // markers without a length
            at += 2;
            continue;
        }
        const size_t length = bigEndian(b, at + 2, 2);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > b.size()) return false;
            height = static_cast<int>(bigEndian(b, at + 5, 2));
            width = static_cast<int>(bigEndian(b, at + 7, 2));
            return width > 0 && height > 0;  // a height of 0 (given later in the scan) is not taken
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool ImageHeader::readDeclaredSize(const std::vector<uint8_t>& bytes, int& width, int& height,
                                   const char*& type) {
    if (pngSize(bytes, width, height)) {
        type = "PNG";
        return true;
    }
    if (jpegSize(bytes, width, height)) {
        type = "JPG";
        return true;
    }
    return false;
}

}  // namespace eng
