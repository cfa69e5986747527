// The battle map "map/map.tmx", the menu backdrop "map/mapbg.tmx" and their tile picture, from
// the recipe assets/map.txt.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class MapMaker {
public:
    static constexpr int kRoad = 1;  // tile numbers (GID) of the layer "road"
    static constexpr int kWall = 2;

    bool load(const std::string& recipePath, std::string* error);
    // Writes dir/map.tmx, dir/mapbg.tmx and dir/tiles.png.
    bool write(const std::string& dir, std::string* error) const;

    Canvas tiles() const;
    int tileWidth() const { return tileW_; }
    int tileHeight() const { return tileH_; }
    // Rows top first, as the TMX data lists them.
    std::vector<std::vector<int>> layout(int width, int height, int clusters, unsigned seed) const;

private:
    std::string tmx(const std::vector<std::vector<int>>& rows) const;

    int tileW_ = 120, tileH_ = 104;
    int battleW_ = 80, battleH_ = 50;
    int backdropW_ = 16, backdropH_ = 11;
    unsigned seed_ = 1;
    int clusters_ = 12, clusterMin_ = 4, clusterMax_ = 10, borderGap_ = 4, backdropClusters_ = 3;
};

}  // namespace assetgen
