// Reading the generated asset folder in tests: paths, whole files, PNG sizes and sheet indexes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen_test {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
    std::string name;  // "game" for game.plist
    std::string texture;
    int width = 0, height = 0;  // metadata size
    std::map<std::string, Rect> frames;
    bool parsed = false;
};

std::string assetsDir();
std::string sourceDir();
std::string buildDir();
std::string readAll(const std::string& path);
bool pngSize(const std::string& path, int* w, int* h);
// Decodes a PNG into RGBA bytes, rows top first.
bool decodePng(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgba);
// Every sprite sheet index (*.plist beside its texture) in the asset folder.
std::vector<Sheet> loadSheets();
// Parses "{{x,y},{w,h}}" or "{w,h}"; false when malformed.
bool parseRect(const std::string& text, Rect* r);

}  // namespace assetgen_test
