// TileLayer: tile numbers by coordinate and the batched drawing of the visible tiles.

#include "engine/tiled/TileLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace eng {

RefPtr<TileLayer> TileLayer::create(const TmxMapInfo& map, const TmxMapInfo::Layer& layer) {
    RefPtr<TileLayer> node(new TileLayer());
    if (!node->initWithLayer(map, layer)) return nullptr;
    return node;
}

// Copies the tile numbers, sizes and tilesets out of the parsed map, so `map` and `layer` need not
// outlive this call.
bool TileLayer::initWithLayer(const TmxMapInfo& map, const TmxMapInfo::Layer& layer) {
    if (!Node::init()) return false;
    name_ = layer.name;
    width_ = layer.width;
    height_ = layer.height;
    gids_ = layer.gids;
    layerOpacity_ = std::clamp(layer.opacity, 0.0f, 1.0f);
    setVisible(layer.visible);
    tileSize_ = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
    setContentSize(Size(width_ * tileSize_.width, height_ * tileSize_.height));
    for (const auto& tileset : map.tilesets) {
        Sheet sheet{tileset, nullptr};
        if (!tileset.image.empty()) sheet.texture = TextureCache::getInstance().addImage(tileset.image);
        if (sheet.texture) sheet.opaque = sheet.texture->isOpaque();
        if (!sheet.texture) {
            log("TMX: tileset '%s' picture '%s' not loaded; layer '%s' draws without it",
                tileset.name.c_str(), tileset.image.c_str(), name_.c_str());
        }
        // The sheet is kept even without a texture: its GID range still belongs to it, and draw()
        // skips those tiles instead of taking them for tiles of a lower tileset.
        sheets_.push_back(std::move(sheet));
    }
    return true;
}

// Sets `index` only when it returns true. Rounding down rather than cutting off the fraction
// matters below zero: -0.5 becomes column -1 and is refused, where a plain cast would give column
// 0.
bool TileLayer::tileIndex(const Vec2& tileCoord, size_t& index) const {
    int column = static_cast<int>(std::floor(tileCoord.x));
    int row = static_cast<int>(std::floor(tileCoord.y));
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return false;
    // Row by row from the top: in a layer 10 tiles wide, (3, 2) is 2 * 10 + 3 = 23.
    index = static_cast<size_t>(row) * width_ + column;
    return true;
}

uint32_t TileLayer::getTileGIDAt(const Vec2& tileCoord) const {
    size_t index;
    return tileIndex(tileCoord, index) ? gids_[index] : 0;
}

// Coordinates outside the layer are ignored. draw() reads gids_ afresh, so the change shows the
// next time the layer is drawn.
void TileLayer::setTileGID(uint32_t gid, const Vec2& tileCoord) {
    size_t index;
    if (tileIndex(tileCoord, index)) gids_[index] = gid;
}

// Rows count down from the top while y grows upwards, so the row is mirrored: with 10 rows of 32
// px, row 0 starts at y 288 and row 9 at y 0. Coordinates outside the layer are not refused here.
Vec2 TileLayer::getPositionAt(const Vec2& tileCoord) const {
    return Vec2(std::floor(tileCoord.x) * tileSize_.width,
                (height_ - 1 - std::floor(tileCoord.y)) * tileSize_.height);
}

Rect TileLayer::getTileRect(const Vec2& tileCoord) const {
    return Rect(getPositionAt(tileCoord), tileSize_);
}

// The owner is the sheet with the greatest firstGid not above `gid`: with sheets starting at 1 and
// 101, GID 100 belongs to the first and 101 to the second. The order of the sheets does not
// matter. Null when every sheet starts above `gid`.
const TileLayer::Sheet* TileLayer::sheetForGid(uint32_t gid) const {
    const Sheet* found = nullptr;
    for (const auto& sheet : sheets_) {
        if (sheet.info.firstGid <= gid && (!found || sheet.info.firstGid > found->info.firstGid))
            found = &sheet;
    }
    return found;
}

// ---- drawing

void TileLayer::flush(Renderer& renderer, const Sheet* sheet, bool blend, const Transform& world) {
    if (sheet && sheet->texture && !indices_.empty()) {
        // Tiles drawn at their own size (the battle's map in a 1920 x 1080 window) are sampled
        // texel for pixel.
        const Rect tile(0, 0, tileSize_.width, tileSize_.height);
        const Rect texels(0, 0, static_cast<float>(sheet->info.tileWidth),
                          static_cast<float>(sheet->info.tileHeight));
        renderer.drawTriangles(sheet->texture.get(), vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()),
                               blend ? BlendFunc::ALPHA_NON_PREMULTIPLIED : BlendFunc::DISABLE,
                               renderer.landsTexelForPixel(world, tile, texels) ? Renderer::Sampling::EXACT
                                                                                : Renderer::Sampling::SMOOTH);
    }
    // Emptied even when nothing was sent, because the next sheet's indices count from the start of
    // the vertex list again.
    vertices_.clear();
    indices_.clear();
}

void TileLayer::draw(Renderer& renderer, const Transform& world) {
    // Reset before the early returns, so a draw that shows nothing reports 0 tiles.
    drawnTiles_ = 0;
    // With a zero determinant, as from a scale of 0, the transform has no inverse to bring the
    // screen into the layer's space.
    if (gids_.empty() || world.determinant() == 0.0f) return;
    // The screen's rectangle seen from the layer: only tiles inside it are drawn.
    Size screen = renderer.getDesignSize();
    Rect visible = world.getInverse().applyToRect(Rect(0, 0, screen.width, screen.height));
    // Both ends are clamped to the layer. With 32 px tiles, a view from x 100 to 900 covers
    // columns 3 to 28.
    int firstColumn = std::max(0, static_cast<int>(std::floor(visible.getMinX() / tileSize_.width)));
    int lastColumn = std::min(width_ - 1, static_cast<int>(std::floor(visible.getMaxX() / tileSize_.width)));
    // These rows count up from the bottom to match y; they are turned into rows from the top when
    // the tile number is looked up.
    int firstRowUp = std::max(0, static_cast<int>(std::floor(visible.getMinY() / tileSize_.height)));
    int lastRowUp = std::min(height_ - 1, static_cast<int>(std::floor(visible.getMaxY() / tileSize_.height)));
    // The view misses the layer: clamping one end has left the first index above the last.
    if (firstColumn > lastColumn || firstRowUp > lastRowUp) return;

    // The layer's own opacity from the map multiplies the node's, rounded to nearest: 255 at 0.5
    // gives 128.
    Color4B color(getDisplayedColor(), static_cast<uint8_t>(getDisplayedOpacity() * layerOpacity_ + 0.5f));
    // Opaque tiles at full opacity are copied: several times cheaper on the software renderer.
    bool translucent = color.a != 255;
    const Sheet* current = nullptr;
    for (int rowUp = firstRowUp; rowUp <= lastRowUp; ++rowUp) {
        int row = height_ - 1 - rowUp;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            uint32_t gid = gids_[static_cast<size_t>(row) * width_ + column];
            if (gid == 0) continue;
            const Sheet* sheet = sheetForGid(gid);
            if (!sheet || !sheet->texture || sheet->info.columns <= 0) continue;
            // One batch has one texture, so a change of sheet first sends out the tiles gathered
            // so far. Neighbouring tiles that alternate between tilesets therefore cost more draw
            // calls.
            if (sheet != current) {
                if (current) flush(renderer, current, translucent || !current->opaque, world);
                current = sheet;
            }
            const auto& ts = sheet->info;
            uint32_t local = gid - ts.firstGid;
            // A number past the end of its tileset has no picture. A tileCount of 0 means the
            // count is unknown, and the check is left out.
            if (ts.tileCount > 0 && local >= static_cast<uint32_t>(ts.tileCount)) continue;
            float texW = static_cast<float>(sheet->texture->getPixelsWide());
            float texH = static_cast<float>(sheet->texture->getPixelsHigh());
            // With margin 1, spacing 2 and 32 px tiles in 8 columns, local tile 10 is column 2 of
            // row 1, so sx = 1 + 2 * 34 = 69 and sy = 1 + 34 = 35.
            float sx = static_cast<float>(ts.margin + (local % ts.columns) * (ts.tileWidth + ts.spacing));
            float sy = static_cast<float>(ts.margin + (local / ts.columns) * (ts.tileHeight + ts.spacing));
            // Half a texel in from the edges, so stretched tiles never pick up their neighbours.
            float u0 = (sx + 0.5f) / texW, u1 = (sx + ts.tileWidth - 0.5f) / texW;
            float v0 = (sy + 0.5f) / texH, v1 = (sy + ts.tileHeight - 0.5f) / texH;
            float x0 = column * tileSize_.width, x1 = x0 + tileSize_.width;
            float y0 = rowUp * tileSize_.height, y1 = y0 + tileSize_.height;
            ++drawnTiles_;
            int base = static_cast<int>(vertices_.size());
            // Corners run top left, top right, bottom right, bottom left. Picture rows count down
            // and y counts up, so the picture's top edge v0 goes with the upper edge y1.
            vertices_.push_back({world.apply(Vec2(x0, y1)), color, Vec2(u0, v0)});
            vertices_.push_back({world.apply(Vec2(x1, y1)), color, Vec2(u1, v0)});
            vertices_.push_back({world.apply(Vec2(x1, y0)), color, Vec2(u1, v1)});
            vertices_.push_back({world.apply(Vec2(x0, y0)), color, Vec2(u0, v1)});
            // Two triangles share the diagonal from corner 0 to corner 2; `base` shifts them to
            // this tile's four vertices.
            for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
        }
    }
    // The last sheet's tiles are still waiting in the buffers when the loops end.
    if (current) flush(renderer, current, translucent || !current->opaque, world);
}

}  // namespace eng
