/*
 * Draws groups of frames onto one tall PNG, each on a checkered well with its name and size below.
 * The sheet's height must be known before its canvas exists, so a first pass lays out the rows
 * only to measure, and a second repeats the layout and draws. Both passes take their box sizes
 * from cellFor() and must wrap and advance alike, or frames would land outside the sheet.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>

#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace paint;

namespace {
constexpr int kWidth = 2400;
constexpr int kCell = 230;  // box a frame is fitted into
constexpr int kLabel = 26;  // room for the name under it
constexpr int kHeader = 60;

// Box a frame is shown in: one cell, two for wide or large frames, a whole row for screens.
void cellFor(const Frame& f, int* w, int* h) {
    // The box height follows the scaled picture: a 1920x1080 frame is not reduced and gets 1088,
    // the 8 being its margin.
    if (f.image.width() > 1000) {
        *w = kWidth;
        *h = static_cast<int>(f.image.height() * std::min(1.0, (kWidth - 12.0) / f.image.width())) + 8;
        return;
    }
    // Large frames get more width but the same height, so a tall one is shrunk to fit.
    const bool big = f.image.width() > 2 * kCell || f.image.height() > 2 * kCell;
    *w = big ? 2 * kCell : kCell;
    *h = kCell;
}
}  // namespace

bool ContactSheet::write(const std::vector<Group>& groups, const std::string& path, std::string* error) {
    // First pass: measure.
    int height = 0;
    for (const Group& g : groups) {
        height += kHeader;
        int x = 0, row = 0;
        for (const Frame& f : *g.frames) {
            int w = 0, h = 0;
            cellFor(f, &w, &h);
            // Ten 230-pixel cells take 2300 of the 2400, so an eleventh wraps. A full-width box
            // fits only at x = 0 and so gets a row to itself.
            if (x + w > kWidth) {
                height += row;
                x = 0;
                row = 0;
            }
            x += w;
            // The tallest box sets the row height, label included.
            row = std::max(row, h + kLabel);
        }
        // The last row never wraps, so its height is added here along with the gap between groups.
        height += row + 20;
    }
    Canvas sheet(kWidth, height);
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, kWidth, height);
    source(cr, hex(0x0c1220));
    cairo_fill(cr);
    int y = 0;
    TextStyle head;
    head.size = 34;
    head.align = Align::Left;
    head.colour = hex(0xffd85a);
    TextStyle label;
    label.size = 15;
    label.bold = false;
    label.colour = hex(0xc8d4ec);
    for (const Group& g : groups) {
        text(cr, g.title, 16, y + kHeader / 2, head);
        y += kHeader;
        int x = 0, row = 0;
        for (const Frame& f : *g.frames) {
            int w = 0, h = 0;
            cellFor(f, &w, &h);
            // Same test as in the measuring pass; change both together.
            if (x + w > kWidth) {
                y += row;
                x = 0;
                row = 0;
            }
            // Checkered well shows transparency.
            for (int cy = 0; cy < h; cy += 16)
                for (int cx = 0; cx < w - 8; cx += 16) {
                    // Tiles are cut at the well's edge: a 230 cell has a well 222 wide, so its
                    // last tile is 14 wide.
                    cairo_rectangle(cr, x + 4 + cx, y + cy, std::min(16, w - 8 - cx), std::min(16, h - cy));
                    if (((cx + cy) / 16) % 2)
                        cairo_set_source_rgb(cr, 0.16, 0.2, 0.28);
                    else
                        cairo_set_source_rgb(cr, 0.12, 0.15, 0.22);
                    cairo_fill(cr);
                }
            // The cap of 1 keeps small frames at their real size. A 620x100 frame in a 460x230 box
            // gets 448 / 620, about 0.72.
            const double scale = std::min({1.0, (w - 12.0) / f.image.width(), (h - 8.0) / f.image.height()});
            // Saved and restored so the scale does not also affect the label and the following
            // frames.
            cairo_save(cr);
            cairo_translate(cr, x + w / 2.0 - f.image.width() * scale / 2,
                            y + h / 2.0 - f.image.height() * scale / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, f.image.surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            text(cr, f.name + " " + std::to_string(f.image.width()) + "x" + std::to_string(f.image.height()),
                 x + w / 2.0, y + h + kLabel / 2.0, label);
            x += w;
            row = std::max(row, h + kLabel);
        }
        y += row + 20;
    }
    if (!sheet.savePng(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
