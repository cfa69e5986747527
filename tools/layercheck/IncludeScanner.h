#pragma once

#include <string>
#include <vector>

namespace layercheck {

// One #include directive of a source file: the name between its quotes (or angle brackets) and
// its line number.
struct Include {
    std::string name;
    int line = 0;
    bool quoted = true;
};

// The #include directives of a file's text, leaving out the ones inside comments.
std::vector<Include> scanIncludes(const std::string& text);

}  // namespace layercheck
