#include "tests/assetgen/AssetFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace assetgen_test {

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}
}  // namespace

std::string assetsDir() {
    return env("SNAKE_ASSETS", "build/assets");
}
std::string sourceDir() {
    return env("SNAKE_SOURCE", ".");
}
std::string buildDir() {
    return env("SNAKE_BUILD", "build");
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool pngSize(const std::string& path, int* w, int* h) {
    const std::string b = readAll(path);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t o) {
        return (static_cast<unsigned char>(b[o]) << 24) | (static_cast<unsigned char>(b[o + 1]) << 16) |
               (static_cast<unsigned char>(b[o + 2]) << 8) | static_cast<unsigned char>(b[o + 3]);
    };
    *w = be32(16);
    *h = be32(20);
    return true;
}

bool parseRect(const std::string& text, Rect* r) {
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r->x, &r->y, &r->w, &r->h) == 4) return true;
    r->x = r->y = 0;
    return std::sscanf(text.c_str(), "{%d,%d}", &r->w, &r->h) == 2;
}

std::vector<Sheet> loadSheets() {
    std::vector<Sheet> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir())) {
        if (entry.path().extension() != ".plist") continue;
        Sheet s;
        s.name = entry.path().stem().string();
        pugi::xml_document doc;
        if (doc.load_file(entry.path().c_str())) {
            pugi::xml_node root = doc.child("plist").child("dict");
            // A property-list dict alternates <key> and value nodes.
            auto valueOf = [](pugi::xml_node dict, const char* key) {
                for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
                    if (std::string(k.text().get()) == key) return k.next_sibling();
                return pugi::xml_node();
            };
            pugi::xml_node meta = valueOf(root, "metadata");
            s.texture = valueOf(meta, "textureFileName").text().get();
            Rect size;
            s.parsed = parseRect(valueOf(meta, "size").text().get(), &size);
            s.width = size.w;
            s.height = size.h;
            pugi::xml_node frames = valueOf(root, "frames");
            for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
                Rect r;
                pugi::xml_node f = k.next_sibling();
                bool ok = parseRect(valueOf(f, "frame").text().get(), &r) &&
                          std::string(valueOf(f, "rotated").name()) == "false";
                s.parsed = s.parsed && ok;
                s.frames[k.text().get()] = r;
            }
        }
        sheets.push_back(s);
    }
    return sheets;
}

}  // namespace assetgen_test
