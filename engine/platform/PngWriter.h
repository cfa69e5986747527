#pragma once
// Encodes RGBA pixels as PNG with libpng. The same pixels always give the same bytes (no time
// stamps or other varying chunks), which the headless captures rely on.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class PngWriter {
public:
    // `rgba` holds `height` rows of `pitch` bytes, each pixel R, G, B, A. Empty on failure.
    static std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, int pitch);
    // Encodes and writes atomically; false (and one log line) on failure.
    static bool write(const std::string& path, const uint8_t* rgba, int width, int height, int pitch);
};

}  // namespace eng
