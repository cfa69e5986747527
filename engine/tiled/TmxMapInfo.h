#pragma once
// A TMX map read into plain data: map and tile sizes, tilesets, and each tile layer's tile
// numbers (GIDs, 0 = empty) with row 0 the top row, as Tiled stores them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class TmxMapInfo {
public:
    struct Tileset {
        uint32_t firstGid = 1;
        std::string name;
        int tileWidth = 0, tileHeight = 0;  // pixels
        int tileCount = 0, columns = 0;
        int spacing = 0, margin = 0;  // pixels between tiles, around the picture
        std::string image;            // picture name for FileUtils, relative to the map's folder
        int imageWidth = 0, imageHeight = 0;
    };
    struct Layer {
        std::string name;
        int width = 0, height = 0;  // tiles
        bool visible = true;
        float opacity = 1.0f;
        std::vector<uint32_t> gids;  // width * height, row by row from the top
        // 0 outside the layer.
        uint32_t gidAt(int column, int rowFromTop) const;
    };

    // Reads the file through FileUtils; nullopt (and one log line) when missing or malformed.
    static std::optional<TmxMapInfo> loadFile(const std::string& tmxFile);
    // `sourceName` names the map in log lines and locates its pictures.
    static std::optional<TmxMapInfo> parse(const std::string& xml, const std::string& sourceName);

    int width = 0, height = 0;          // tiles
    int tileWidth = 0, tileHeight = 0;  // pixels
    std::string orientation;
    std::vector<Tileset> tilesets;
    std::vector<Layer> layers;

    const Layer* findLayer(const std::string& name) const;
    // The tileset that holds `gid` (the one with the greatest firstGid not above it), or null.
    const Tileset* tilesetForGid(uint32_t gid) const;
};

}  // namespace eng
