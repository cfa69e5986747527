// The command line of assetgen.
#pragma once

#include <string>

#include "tools/assetgen/SettingsFile.h"

namespace assetgen {

struct Options {
    std::string out;     // asset folder to write (build/assets)
    std::string source;  // recipe folder (assets/ of the source tree)
    std::string fonts = "/usr/share/fonts/truetype/wqy";
    std::string contactSheet;  // when set, also write the contact sheet there
    std::string contactOnly;   // sheet names (comma separated) to show on it; empty for all
    Settings settings;

    // Answers false with a message for unknown options or missing values.
    bool parse(int argc, char** argv, std::string* error);
    static const char* usage();
};

}  // namespace assetgen
