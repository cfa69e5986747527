#pragma once
// Pictures made by tests at run time (nothing binary is kept in the repository).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"

// Writes a width x height PNG whose pixel (x, y) is colour(x, y) as 0xAABBGGRR bytes R,G,B,A.
template <class ColourFn>
inline bool writeTestPng(const std::string& path, int width, int height, ColourFn colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t c = colour(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c & 0xff;
            p[1] = (c >> 8) & 0xff;
            p[2] = (c >> 16) & 0xff;
            p[3] = (c >> 24) & 0xff;
        }
    }
    return eng::PngWriter::write(path, rgba.data(), width, height, width * 4);
}
