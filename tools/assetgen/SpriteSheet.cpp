/*
 * Collects named pictures and writes them as one texture with a plist index that tells where each
 * lies. Writing first packs the frames into rows by height, then visits them by name to paint the
 * texture and build the index in the same pass. Both orders are lists of indices into the frame
 * list, which itself is never rearranged; placements use those indices too, and that ties a name
 * to its position.
 */
#include "tools/assetgen/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/assetgen/FileUtil.h"

namespace assetgen {

namespace {
// Transparent gap between frames so that filtering at a frame's edge never picks up its neighbour.
constexpr int kPadding = 2;
}  // namespace

void SpriteSheet::add(std::string frameName, Canvas image) {
    frames_.push_back(Frame{std::move(frameName), std::move(image)});
}

// Returns positions in the order of frames_. The width is a power of two, and the height is
// rounded up to a multiple of 4, so 253 becomes 256. Without frames the sheet is 256 by 4.
std::vector<SpriteSheet::Placement> SpriteSheet::pack(int* width, int* height) const {
    long area = 0;
    int widest = 0;
    for (const Frame& f : frames_) {
        // Counts the gap on one side per axis, since neighbours share it. The long keeps the sum
        // out of int range limits where long is wider.
        area += long(f.image.width() + kPadding) * (f.image.height() + kPadding);
        widest = std::max(widest, f.image.width() + 2 * kPadding);
    }
    // Doubles until the widest frame fits with both gaps and a square of this width exceeds the
    // area by a quarter, as shelves waste space. An area of 100000 asks for 125000: 256 squared is
    // too small, so w becomes 512.
    int w = 256;
    while (w < widest || long(w) * w < area * 5 / 4) w *= 2;

    // Shelf packing, tallest frames first; ties broken by name so the layout never varies.
    std::vector<size_t> order(frames_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames_[a].image.height() != frames_[b].image.height())
            return frames_[a].image.height() > frames_[b].image.height();
        return frames_[a].name < frames_[b].name;
    });
    std::vector<Placement> out(frames_.size());
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const Canvas& img = frames_[i].image;
        // Opens a new shelf when the frame and its right gap no longer fit. A frame always fits on
        // a fresh one, because w is at least widest.
        if (x + img.width() + kPadding > w) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        // Stored under the frame's own index, not its rank in the sorted order.
        out[i] = {x, y};
        x += img.width() + kPadding;
        shelf = std::max(shelf, img.height());
    }
    *width = w;
    *height = (y + shelf + kPadding + 3) / 4 * 4;
    return out;
}

bool SpriteSheet::write(const std::string& dir, std::string* error) const {
    int w = 0, h = 0;
    std::vector<Placement> where = pack(&w, &h);
    Canvas texture(w, h);
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Frames listed by name so that the index reads the same whatever order recipes ran in.
    std::vector<size_t> byName(frames_.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](size_t a, size_t b) { return frames_[a].name < frames_[b].name; });
    for (size_t i : byName) {
        const Frame& f = frames_[i];
        // The offset puts the picture's top left corner at its placement; the paint leaves the
        // rest of the texture alone.
        cairo_set_source_surface(texture.cr(), f.image.surface(), where[i].x, where[i].y);
        cairo_paint(texture.cr());
        const std::string size = std::to_string(f.image.width()) + "," + std::to_string(f.image.height());
        plist += "        <key>" + f.name + "</key>\n        <dict>\n";
        plist += "            <key>frame</key>\n            <string>{{" + std::to_string(where[i].x) + "," +
                 std::to_string(where[i].y) + "},{" + size + "}}</string>\n";
        // Frames are not trimmed, so the offset is zero and the source size equals the frame size.
        plist += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        plist += "            <key>rotated</key>\n            <false/>\n";
        plist += "            <key>sourceSize</key>\n            <string>{" + size + "}</string>\n";
        plist += "        </dict>\n";
    }
    plist += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    plist += "        <key>format</key>\n        <integer>2</integer>\n";
    plist += "        <key>textureFileName</key>\n        <string>" + name_ + ".png</string>\n";
    plist += "        <key>size</key>\n        <string>{" + std::to_string(w) + "," + std::to_string(h) +
             "}</string>\n";
    plist += "    </dict>\n</dict>\n</plist>\n";
    // The texture goes first; if it fails, no index is written.
    if (!texture.savePng(dir + "/" + name_ + ".png")) {
        *error = "cannot write " + dir + "/" + name_ + ".png";
        return false;
    }
    return writeFile(dir + "/" + name_ + ".plist", plist, error);
}

}  // namespace assetgen
