// TmxMapInfo: reading the TMX XML (pugixml) with every size checked before it is trusted.

#include "engine/tiled/TmxMapInfo.h"

#include <pugixml.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Together with the checks in parse(), this bounds a layer to 4096 * 4096 = 16777216 tiles, and
// with it the memory reserved before any tile is read.
constexpr int kMaxTilesPerSide = 4096;
constexpr int kMaxTilePixels = 4096;
// Tiled keeps flip flags in the top three bits of a GID; the game uses none.
constexpr uint32_t kGidMask = 0x1FFFFFFFu;

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Keeps the slash, so a file name can be appended directly: "maps/a.tmx" gives "maps/". A bare
// name gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Comma-separated numbers; false on anything else.
bool readCsv(const char* text, std::vector<uint32_t>& out) {
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        // The end is accepted wherever a number could start, so a trailing comma passes. An empty
        // text gives an empty list, which the tile count check in parse() then refuses.
        if (*p == '\0') return true;
        // Signs, letters and a second comma in a row end up here.
        if (*p < '0' || *p > '9') return false;
        uint64_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint64_t>(*p - '0');
            // Checked after every digit, so the 64-bit value itself cannot overflow however long
            // the number is: 4294967295 passes, 4294967296 does not.
            if (value > 0xFFFFFFFFull) return false;
            ++p;
        }
        // Dropping the flip bits means a flipped tile is drawn unflipped: 0x80000005 becomes 5.
        out.push_back(static_cast<uint32_t>(value) & kGidMask);
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (*p == ',') ++p;
    }
}

// Fills `t` as far as it can even when it returns false; parse() uses the name for its log line.
bool readTileset(const pugi::xml_node& node, const std::string& folder, TmxMapInfo::Tileset& t) {
    t.firstGid = node.attribute("firstgid").as_uint(1);
    t.name = node.attribute("name").as_string();
    t.tileWidth = node.attribute("tilewidth").as_int();
    t.tileHeight = node.attribute("tileheight").as_int();
    t.tileCount = node.attribute("tilecount").as_int();
    t.columns = node.attribute("columns").as_int();
    t.spacing = node.attribute("spacing").as_int();
    t.margin = node.attribute("margin").as_int();
    pugi::xml_node image = node.child("image");
    std::string source = image.attribute("source").as_string();
    // A relative picture name is taken from the map's folder: "maps/" and "tiles.png" give
    // "maps/tiles.png". Without an image element the name stays empty, and TileLayer loads no
    // texture for the tileset.
    if (!source.empty()) t.image = source[0] == '/' ? source : folder + source;
    t.imageWidth = image.attribute("width").as_int();
    t.imageHeight = image.attribute("height").as_int();
    if (t.columns <= 0 && t.tileWidth > 0) {
        // A row of n tiles has only n - 1 gaps, so one spacing is added to make the division come
        // out. A picture 136 px wide with margin 1, spacing 2 and 32 px tiles gives (136 - 2 + 2)
        // / 34 = 4 columns.
        t.columns = (t.imageWidth - 2 * t.margin + t.spacing) / (t.tileWidth + t.spacing);
    }
    // The column count is not part of this test; TileLayer::draw() skips the tiles of a tileset
    // whose count is not above 0.
    return t.firstGid >= 1 && inRange(t.tileWidth, 1, kMaxTilePixels) &&
           inRange(t.tileHeight, 1, kMaxTilePixels) && t.spacing >= 0 && t.margin >= 0;
}

}  // namespace

// Relies on gids holding exactly width * height numbers. parse() ensures this; a layer filled in
// by other code has to do the same.
uint32_t TmxMapInfo::Layer::gidAt(int column, int rowFromTop) const {
    if (column < 0 || rowFromTop < 0 || column >= width || rowFromTop >= height) return 0;
    return gids[static_cast<size_t>(rowFromTop) * width + column];
}

std::optional<TmxMapInfo> TmxMapInfo::loadFile(const std::string& tmxFile) {
    std::string text = FileUtils::getInstance().getStringFromFile(tmxFile);
    // An empty file is treated like one that cannot be read.
    if (text.empty()) {
        log("TMX: cannot read %s", tmxFile.c_str());
        return std::nullopt;
    }
    return parse(text, tmxFile);
}

std::optional<TmxMapInfo> TmxMapInfo::parse(const std::string& xml, const std::string& sourceName) {
    const char* name = sourceName.c_str();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node map = doc.child("map");
    if (!parsed || !map) {
        // Tells broken XML apart from well-formed XML with some other root element.
        log("TMX: %s is not a map: %s", name, parsed ? "no <map> element" : parsed.description());
        return std::nullopt;
    }
    TmxMapInfo info;
    info.orientation = map.attribute("orientation").as_string("orthogonal");
    info.width = map.attribute("width").as_int();
    info.height = map.attribute("height").as_int();
    info.tileWidth = map.attribute("tilewidth").as_int();
    info.tileHeight = map.attribute("tileheight").as_int();
    // A missing attribute reads as 0 and so fails here too. Later code divides by the tile sizes,
    // so they must be at least 1.
    if (!inRange(info.width, 1, kMaxTilesPerSide) || !inRange(info.height, 1, kMaxTilesPerSide) ||
        !inRange(info.tileWidth, 1, kMaxTilePixels) || !inRange(info.tileHeight, 1, kMaxTilePixels)) {
        log("TMX: %s has a bad size %dx%d tiles of %dx%d px", name, info.width, info.height, info.tileWidth,
            info.tileHeight);
        return std::nullopt;
    }
    // Only a warning: loading goes on, and the tiles land on a plain grid.
    if (info.orientation != "orthogonal") {
        log("TMX: %s is %s; drawn as orthogonal", name, info.orientation.c_str());
    }

    const std::string folder = folderOf(sourceName);
    for (pugi::xml_node node : map.children("tileset")) {
        Tileset tileset;
        if (node.attribute("source")) {
            log("TMX: %s refers to an external tileset %s; only embedded ones are read", name,
                node.attribute("source").as_string());
            // One such tileset fails the whole map, because its GID range would be unknown.
            return std::nullopt;
        }
        if (!readTileset(node, folder, tileset)) {
            log("TMX: %s has a malformed tileset '%s'", name, tileset.name.c_str());
            return std::nullopt;
        }
        info.tilesets.push_back(std::move(tileset));
    }

    for (pugi::xml_node node : map.children("layer")) {
        Layer layer;
        layer.name = node.attribute("name").as_string();
        // A layer that does not state its own size takes the map's.
        layer.width = node.attribute("width").as_int(info.width);
        layer.height = node.attribute("height").as_int(info.height);
        // Only an explicit 0 hides the layer; a missing attribute means visible.
        layer.visible = node.attribute("visible").as_int(1) != 0;
        layer.opacity = node.attribute("opacity").as_float(1.0f);
        const char* lname = layer.name.c_str();
        if (!inRange(layer.width, 1, kMaxTilesPerSide) || !inRange(layer.height, 1, kMaxTilesPerSide)) {
            log("TMX: layer '%s' in %s has a bad size %dx%d", lname, name, layer.width, layer.height);
            return std::nullopt;
        }
        pugi::xml_node data = node.child("data");
        std::string encoding = data.attribute("encoding").as_string();
        // Widened before multiplying, so the product is not worked out in int.
        size_t expected = static_cast<size_t>(layer.width) * layer.height;
        layer.gids.reserve(expected);
        if (encoding == "csv") {
            if (!readCsv(data.child_value(), layer.gids)) {
                log("TMX: layer '%s' in %s has a malformed csv tile list", lname, name);
                return std::nullopt;
            }
        } else if (encoding.empty()) {
            // No encoding means one <tile> element per tile; one without a gid reads as 0, the
            // empty tile. A layer with no <data> at all also comes this way, yields no tiles and
            // fails the count below.
            for (pugi::xml_node tile : data.children("tile")) {
                layer.gids.push_back(tile.attribute("gid").as_uint() & kGidMask);
            }
        } else {
            log("TMX: layer '%s' in %s uses encoding %s; only csv and XML tiles are read", lname, name,
                encoding.c_str());
            return std::nullopt;
        }
        // Every lookup by row * width + column, here and in TileLayer, depends on this exact
        // count, so a short or long list is refused rather than padded or cut.
        if (layer.gids.size() != expected) {
            log("TMX: layer '%s' in %s has %zu tiles, not %zu", lname, name, layer.gids.size(), expected);
            return std::nullopt;
        }
        info.layers.push_back(std::move(layer));
    }
    return info;
}

// The first layer wins when names repeat. The pointer leads into `layers`, so it lasts only as
// long as this object and its list stay unchanged.
const TmxMapInfo::Layer* TmxMapInfo::findLayer(const std::string& name) const {
    for (const auto& layer : layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

const TmxMapInfo::Tileset* TmxMapInfo::tilesetForGid(uint32_t gid) const {
    const Tileset* found = nullptr;
    for (const auto& t : tilesets) {
        if (t.firstGid <= gid && (!found || t.firstGid > found->firstGid)) found = &t;
    }
    // GID 0 is the empty tile and belongs to no tileset. parse() admits no firstGid below 1, so
    // this test matters for tilesets filled in by other code.
    return gid == 0 ? nullptr : found;
}

}  // namespace eng
