/*
 * Reads a TMX file into a temporary TmxMapInfo, lets each TileLayer copy what it needs from it,
 * and later finds layers by searching the children, so no separate list has to be kept in step.
 */
#include "engine/tiled/TiledMap.h"

#include "engine/base/Log.h"

namespace eng {

RefPtr<TiledMap> TiledMap::create(const std::string& tmxFile) {
    RefPtr<TiledMap> map(new TiledMap());
    if (!map->initWithTMXFile(tmxFile)) return nullptr;
    return map;
}

bool TiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    std::optional<TmxMapInfo> info = TmxMapInfo::loadFile(tmxFile);
    // loadFile() has already logged the reason.
    if (!info) return false;
    file_ = tmxFile;
    mapSize_ = Size(static_cast<float>(info->width), static_cast<float>(info->height));
    tileSize_ = Size(static_cast<float>(info->tileWidth), static_cast<float>(info->tileHeight));
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    int z = 0;
    for (const auto& layerInfo : info->layers) {
        RefPtr<TileLayer> layer = TileLayer::create(*info, layerInfo);
        if (!layer) return false;
        addChild(layer, z++);
    }
    return true;
}

TileLayer* TiledMap::getLayer(const std::string& layerName) const {
    for (const auto& child : getChildren()) {
        // Nodes of other types may be added to the map as children, and they are passed over. When
        // two layers share a name, the first child wins.
        auto* layer = dynamic_cast<TileLayer*>(child.get());
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    log("TMX: layer '%s' missing in %s", layerName.c_str(), file_.c_str());
    return nullptr;
}

}  // namespace eng
