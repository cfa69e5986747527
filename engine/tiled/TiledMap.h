#pragma once
// A TMX map as a node: one TileLayer child per tile layer (in file order, z 0, 1, ...), content
// size = map size in tiles times the tile size, origin at the map's bottom-left corner.

#include <string>

#include "engine/scene/Node.h"
#include "engine/tiled/TileLayer.h"

namespace eng {

class TiledMap : public Node {
public:
    // Null (and one log line) when the file is missing or malformed.
    static RefPtr<TiledMap> create(const std::string& tmxFile);
    bool initWithTMXFile(const std::string& tmxFile);

    // In tiles.
    Size getMapSize() const { return mapSize_; }
    // In pixels.
    Size getTileSize() const { return tileSize_; }
    // Null and one log line when the map has no layer of that name.
    TileLayer* getLayer(const std::string& layerName) const;

protected:
    TiledMap() = default;

private:
    std::string file_;
    Size mapSize_;
    Size tileSize_;
};

}  // namespace eng
