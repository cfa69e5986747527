// Map recipe reading, wall-cluster layout (seeded, library-independent random walk), the tile
// picture (hex field, crystal wall) and the TMX writer.
#include "tools/assetgen/MapMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/assetgen/FileUtil.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A tiny generator of our own: the standard distributions differ between libraries, and the
// map must come out the same everywhere.
class Lcg {
public:
    // The multiplication spreads neighbouring seeds far apart, which matters because write uses
    // seed_ and seed_ + 1 for its two maps. Unsigned overflow simply wraps.
    explicit Lcg(unsigned seed) : state_(seed * 2654435761u + 1) {}
    // Returns 0 to n - 1; n must be positive. The low eight bits are dropped because in a
    // generator of this kind they repeat after very short cycles: the lowest one just alternates,
    // and the four directions of the walk would follow a fixed pattern.
    int below(int n) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 8) % static_cast<unsigned>(n));
    }

private:
    unsigned state_;
};

// The field is a hex grid repeating every tile; every tile looks the same at its edges, so
// tiles join without seams.
void hexField(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    source(cr, hex(0x060a13));
    cairo_fill(cr);
    // A hexagon of this radius is exactly one pitch wide. Its rows should lie 1.5 radii apart: for
    // a tile of 120 x 104 the pitch is 60, the radius 34.6 and the ideal distance 52, which is h /
    // 2. Other proportions give uneven gaps between the rows.
    const double pitch = w / 2.0, row = h / 2.0, radius = pitch / std::sqrt(3.0);
    // The range goes past the tile on every side so that hexagons cut by an edge are drawn too;
    // the caller's clip removes the rest.
    for (int j = -1; j <= 3; ++j)
        for (int i = -1; i <= 3; ++i) {
            // Odd rows are shifted by half a pitch. The double remainder turns -1 into 1, so row
            // -1 is shifted like row 1, which lies one tile height below it.
            const double cx = i * pitch + ((j % 2 + 2) % 2 ? pitch / 2 : 0), cy = j * row;
            polygon(cr, cx, cy, radius - 2.2, 6, -kPi / 2);
            cairo_pattern_t* g = cairo_pattern_create_radial(cx - 6, cy - 8, 2, cx, cy, radius);
            stop(g, 0, hex(0x1a2742));
            stop(g, 1, hex(0x0f172a));
            // The last argument keeps the path, which the outline stroke below still needs.
            fillWith(cr, g, true);
            cairo_set_line_width(cr, 1.4);
            cairo_set_source_rgba(cr, 0.35, 0.55, 0.95, 0.16);
            cairo_stroke(cr);
        }
}

// A wall tile: a cluster of glowing crystals standing on the field, wholly inside the tile so
// that walls next to road tiles need no matching neighbour.
void crystals(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    halo(cr, cx, cy + 8, 6, std::min(w, h) * 0.48, hex(0x8a5cff), 0.55);
    // x offset, height, width, lean (radians), shade
    const double spikes[][5] = {{-22, 44, 16, -0.35, 0.75},
                                {18, 38, 15, 0.3, 0.85},
                                {-2, 62, 20, 0.02, 1.0},
                                {30, 24, 11, 0.55, 0.7},
                                {-34, 22, 10, -0.6, 0.65}};
    for (const auto& sp : spikes) {
        cairo_save(cr);
        cairo_translate(cr, cx + sp[0], cy + 26);
        // Turning about the foot keeps the base in place; a positive lean tips the point to the
        // right.
        cairo_rotate(cr, sp[3]);
        const double hw = sp[2] / 2, top = -sp[1];
        cairo_move_to(cr, -hw, 0);
        cairo_line_to(cr, -hw, top + hw);
        cairo_line_to(cr, 0, top);
        cairo_line_to(cr, hw, top + hw);
        cairo_line_to(cr, hw, 0);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(-hw, 0, hw, 0);
        // Shade 1.0 gives a mixing weight of 0, lower shades bring in more of the second, darker
        // colour. The light stop in the middle makes the two sides look like facets.
        stop(g, 0, mix(hex(0x5b3bd6), hex(0x2a1a70), 1 - sp[4]));
        stop(g, 0.5, mix(hex(0xc7a8ff), hex(0x6a4bd0), 1 - sp[4]));
        stop(g, 1, mix(hex(0x3a2496), hex(0x1c1050), 1 - sp[4]));
        fillWith(cr, g, true);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.9, 0.82, 1, 0.8);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, top);
        cairo_line_to(cr, 0, -2);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

// Reads the recipe into the fields; keys that do not occur keep their defaults. The error pointer
// must be valid, and any text in it after reading counts as failure. After a failure the fields
// read so far stay changed.
bool MapMaker::load(const std::string& path, std::string* error) {
    for (const auto& row : readTable(path, error)) {
        // A missing column or a word that is not a number gives 0, which the checks below reject
        // for tile size, border gap and cluster sizes.
        auto num = [&](size_t i) { return i < row.size() ? std::atoi(row[i].c_str()) : 0; };
        const std::string& key = row[0];
        if (key == "tile")
            tileW_ = num(1), tileH_ = num(2);
        else if (key == "battle")
            battleW_ = num(1), battleH_ = num(2);
        else if (key == "backdrop")
            backdropW_ = num(1), backdropH_ = num(2);
        else if (key == "seed")
            seed_ = static_cast<unsigned>(std::strtoul(row[1].c_str(), nullptr, 10));
        else if (key == "clusters")
            clusters_ = num(1);
        else if (key == "cluster-size")
            clusterMin_ = num(1), clusterMax_ = num(2);
        else if (key == "border-gap")
            borderGap_ = num(1);
        else if (key == "backdrop-clusters")
            backdropClusters_ = num(1);
        else {
            *error = path + ": unknown line '" + key + "'";
            return false;
        }
    }
    if (!error->empty()) return false;
    // Later code relies on these limits: the tile size is a divisor in the next check, and a
    // maximum one below the minimum would make layout ask the generator for a number below 0.
    if (tileW_ <= 0 || tileH_ <= 0 || borderGap_ < 1 || clusterMin_ < 1 || clusterMax_ < clusterMin_) {
        *error = path + ": tile size, border gap and cluster sizes must be positive";
        return false;
    }
    // Beans are drawn from 5 x 5 window-sized areas and snakes spawn 400 px inside the border.
    if (battleW_ < 5 * (1920 / tileW_) || battleH_ < 5 * (1080 / tileH_)) {
        *error = path + ": the battle map must hold 5 x 5 window-sized areas";
        // With tiles of 120 x 104 a window counts as 16 x 10 whole tiles, so the map needs at
        // least 80 x 50, which is exactly the default.
        return false;
    }
    return true;
}

// Places clusters on a field of road, indexed [y][x]. The result depends just on the arguments,
// the border gap and the cluster sizes. Adding, removing or reordering a draw from the generator
// changes every map.
std::vector<std::vector<int>> MapMaker::layout(int w, int h, int clusters, unsigned seed) const {
    std::vector<std::vector<int>> rows(h, std::vector<int>(w, kRoad));
    Lcg rng(seed);
    std::vector<std::pair<int, int>> centres;
    const int lo = borderGap_;
    // The limit of 50 tries per cluster ends the search on a small map, which then gets fewer
    // clusters than asked for.
    for (int tries = 0; static_cast<int>(centres.size()) < clusters && tries < clusters * 50; ++tries) {
        // Centres stay inside the border band: width 80 and gap 4 give x from 4 to 75. The lower
        // limit of 1 keeps below() from dividing by zero when the band fills the map.
        const int cx = lo + rng.below(std::max(1, w - 2 * lo)), cy = lo + rng.below(std::max(1, h - 2 * lo));
        bool crowded = false;
        for (const auto& c : centres)
            if (std::abs(c.first - cx) + std::abs(c.second - cy) < 10) crowded = true;
        if (crowded) continue;
        centres.push_back({cx, cy});
        // Grow a blob by a random walk from the centre, staying clear of the border band.
        const int size = clusterMin_ + rng.below(clusterMax_ - clusterMin_ + 1);
        int x = cx, y = cy, placed = 0;
        // Steps onto existing walls place nothing, so the walk is limited to 20 steps per tile and
        // a cluster may stay smaller than its size.
        for (int step = 0; placed < size && step < size * 20; ++step) {
            if (rows[y][x] != kWall) {
                rows[y][x] = kWall;
                ++placed;
            }
            static const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            const int d = rng.below(4);
            const int nx = x + dirs[d][0], ny = y + dirs[d][1];
            // A step into the border band is dropped and the walk stays where it is until the next
            // draw.
            if (nx >= lo && nx < w - lo && ny >= lo && ny < h - lo) x = nx, y = ny;
        }
    }
    return rows;
}

// Needs at least one row, since the width is taken from the first. The cell values go out
// unchanged as tile numbers, which works because the tileset starts at 1.
std::string MapMaker::tmx(const std::vector<std::vector<int>>& rows) const {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" + std::to_string(tileW_) +
         "\" tileheight=\"" + std::to_string(tileH_) +
         "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
    s += " <tileset firstgid=\"1\" name=\"field\" tilewidth=\"" + std::to_string(tileW_) +
         "\" tileheight=\"" + std::to_string(tileH_) + "\" tilecount=\"2\" columns=\"2\">\n";
    // Must agree with tiles(): two tiles side by side, the left one number 1 and the right one
    // number 2.
    s += "  <image source=\"tiles.png\" width=\"" + std::to_string(2 * tileW_) + "\" height=\"" +
         std::to_string(tileH_) + "\"/>\n </tileset>\n";
    s += " <layer id=\"1\" name=\"road\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\">\n  <data encoding=\"csv\">\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s += std::to_string(rows[y][x]);
            // A comma follows every cell but the very last, also at the ends of rows.
            if (x + 1 < w || y + 1 < h) s += ",";
        }
        s += "\n";
    }
    s += "</data>\n </layer>\n</map>\n";
    return s;
}

Canvas MapMaker::tiles() const {
    Canvas c(2 * tileW_, tileH_);
    cairo_t* cr = c.cr();
    for (int t = 0; t < 2; ++t) {
        // Clips add up by intersection, so without the save and restore the second tile would have
        // nothing left to draw on.
        cairo_save(cr);
        cairo_rectangle(cr, t * tileW_, 0, tileW_, tileH_);
        cairo_clip(cr);
        cairo_translate(cr, t * tileW_, 0);
        hexField(cr, tileW_, tileH_);
        if (t == 1) crystals(cr, tileW_, tileH_);
        cairo_restore(cr);
    }
    return c;
}

// Stops at the first failure; files written before it stay in place. The backdrop takes the next
// seed so that it gets a random sequence of its own.
bool MapMaker::write(const std::string& dir, std::string* error) const {
    if (!tiles().savePng(dir + "/tiles.png")) {
        *error = "cannot write " + dir + "/tiles.png";
        return false;
    }
    return writeFile(dir + "/map.tmx", tmx(layout(battleW_, battleH_, clusters_, seed_)), error) &&
           writeFile(dir + "/mapbg.tmx", tmx(layout(backdropW_, backdropH_, backdropClusters_, seed_ + 1)),
                     error);
}

}  // namespace assetgen
