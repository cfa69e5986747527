#pragma once
// One tile layer of a TiledMap as a node: its tile numbers (GIDs) by tile coordinate, counted
// (column, row) with row 0 at the top, and drawing of only the tiles the screen can show, so a
// map of thousands of tiles costs what one screenful does.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tiled/TmxMapInfo.h"

namespace eng {

class TileLayer : public Node {
public:
    // The layer's textures come from the TextureCache; a missing tileset picture is logged and
    // its tiles are not drawn (the numbers are still there).
    static RefPtr<TileLayer> create(const TmxMapInfo& map, const TmxMapInfo::Layer& layer);

    const std::string& getLayerName() const { return name_; }
    // In tiles.
    Size getLayerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // In pixels.
    Size getMapTileSize() const { return tileSize_; }

    // (column, row from the top); 0 outside the layer or for an empty tile.
    uint32_t getTileGIDAt(const Vec2& tileCoord) const;
    void setTileGID(uint32_t gid, const Vec2& tileCoord);
    // The bottom-left corner of the tile in the layer's space (y up).
    Vec2 getPositionAt(const Vec2& tileCoord) const;
    // The tile's rectangle in the layer's space.
    Rect getTileRect(const Vec2& tileCoord) const;

    void draw(Renderer& renderer, const Transform& world) override;
    // Tiles the last draw() sent to the renderer (tests, benchmarks).
    size_t getDrawnTileCount() const { return drawnTiles_; }

protected:
    TileLayer() = default;

private:
    struct Sheet {
        TmxMapInfo::Tileset info;
        RefPtr<Texture2D> texture;
        bool opaque = false;  // no transparent pixel: tiles can be copied instead of blended
    };
    bool initWithLayer(const TmxMapInfo& map, const TmxMapInfo::Layer& layer);
    const Sheet* sheetForGid(uint32_t gid) const;
    bool tileIndex(const Vec2& tileCoord, size_t& index) const;
    void flush(Renderer& renderer, const Sheet* sheet, bool blend, const Transform& world);

    std::string name_;
    int width_ = 0, height_ = 0;
    Size tileSize_;
    float layerOpacity_ = 1.0f;
    std::vector<uint32_t> gids_;
    std::vector<Sheet> sheets_;
    // Reused every frame so drawing allocates nothing once the view has been seen.
    std::vector<Renderer::Vertex> vertices_;
    std::vector<int> indices_;
    size_t drawnTiles_ = 0;
};

}  // namespace eng
