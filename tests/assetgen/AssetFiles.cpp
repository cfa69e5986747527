/*
 * Gives the asset tests access to the generated files: folder paths, whole-file reads, PNG sizes
 * and pixels, and parsed sheet indexes. The folders are looked up in the environment on each call
 * and nothing is cached. A file that cannot be opened reads as an empty string, which pngSize and
 * decodePng turn into false. loadSheets chains the folder lookup, the file read and the engine's
 * parser, and leaves its format checks in each sheet's parsed flag.
 */
#include "tests/assetgen/AssetFiles.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/PropertyList.h"
#include "engine/assets/Value.h"

namespace assetgen_test {

namespace {
std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string still counts as set; the fallback, relative to the working
    // directory, is for an unset one.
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
    // 24 bytes reach the end of the height field: width sits at 16 to 19 and height at 20 to 23,
    // so be32 stays inside the buffer.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t o) {
        // Widening through unsigned char keeps bytes from 0x80 up from turning negative. The bytes
        // 0, 0, 2, 0 give 512.
        return (static_cast<unsigned char>(b[o]) << 24) | (static_cast<unsigned char>(b[o + 1]) << 16) |
               (static_cast<unsigned char>(b[o + 2]) << 8) | static_cast<unsigned char>(b[o + 3]);
    };
    *w = be32(16);
    *h = be32(20);
    return true;
}

bool decodePng(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgba) {
    const std::string bytes = readAll(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: four
    // bytes a pixel, so 2 by 3 pixels need 24.
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return true;
}

bool parseRect(const std::string& text, Rect* r) {
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r->x, &r->y, &r->w, &r->h) == 4) return true;
    // A text like "{230,25}" fails the first pattern at its second brace, and a partial match may
    // have filled x and y, so both are cleared.
    r->x = r->y = 0;
    return std::sscanf(text.c_str(), "{%d,%d}", &r->w, &r->h) == 2;
}

std::vector<Sheet> loadSheets() {
    std::vector<Sheet> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir())) {
        if (entry.path().extension() != ".plist") continue;
        Sheet s;
        s.name = entry.path().stem().string();
        // Read with the engine's own property-list reader, as the frame cache does.
        const eng::Value root =
            eng::PropertyList::parse(readAll(entry.path().string()), entry.path().string());
        const eng::ValueMap& top = root.asValueMap();
        auto get = [](const eng::ValueMap& m, const char* key) -> const eng::Value& {
            auto it = m.find(key);
            return it == m.end() ? eng::Value::Null : it->second;
        };
        const eng::ValueMap& meta = get(top, "metadata").asValueMap();
        s.texture = get(meta, "textureFileName").asString();
        Rect size;
        s.parsed = root.getType() == eng::Value::Type::MAP && parseRect(get(meta, "size").asString(), &size);
        s.width = size.w;
        s.height = size.h;
        for (const auto& [name, value] : get(top, "frames").asValueMap()) {
            const eng::ValueMap& f = value.asValueMap();
            Rect r;
            const eng::Value& rotated = get(f, "rotated");
            // One bad frame marks the whole sheet as not parsed. The rotated entry must be a
            // boolean false; once the flag is down, later frames are still listed by name, but
            // with zero rectangles.
            s.parsed = s.parsed && parseRect(get(f, "frame").asString(), &r) &&
                       rotated.getType() == eng::Value::Type::BOOLEAN && !rotated.asBool();
            s.frames[name] = r;
        }
        sheets.push_back(s);
    }
    return sheets;
}

}  // namespace assetgen_test
