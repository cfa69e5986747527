#pragma once
// Tile kinds of the battle map's layer "road" and a whole-number lookup of them.

#include <cstdint>

#include "engine/tiled/TileLayer.h"

namespace world {

constexpr uint32_t kRoadGid = 1;
constexpr uint32_t kWallGid = 2;  // no bean on it, no AI spawn near it

// Tile number at column x, row y counted from the top (0 outside the layer).
inline uint32_t tileGid(const eng::TileLayer& layer, int x, int y) {
    return layer.getTileGIDAt(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

}  // namespace world
