#pragma once

#include "tools/layercheck/AreaMap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

// An include in one area's file of a header that another area holds.
struct CrossInclude {
    std::string from;  // the including area
    std::string to;    // the area holding the header
    std::string file;  // the including file, relative to the source root
    int line = 0;
    std::string name;  // as written in the directive
};

// Every include between areas in the areas' files under `root`. A quoted name is looked up next
// to the including file first, then (like an angle-bracket name) under the root; names found in
// neither place are outside headers. Files that cannot be read are added to `errors`.
std::vector<CrossInclude> readCrossIncludes(const AreaMap& areas, const std::filesystem::path& root,
                                            std::vector<std::string>& errors);

// One message for each include of an area that is not among the includer's (transitive)
// dependencies: the file and line, the include, both areas and the areas it may use.
std::vector<std::string> forbiddenIncludes(const AreaMap& areas, const std::vector<CrossInclude>& includes);

// One message for each include of an outside header (one not found under the root) whose name
// starts with a guarded prefix, in an area that is not among those allowed to include it.
std::vector<std::string> forbiddenOutsideIncludes(const AreaMap& areas, const std::filesystem::path& root,
                                                  std::vector<std::string>& errors);

// One message for each cycle among the declared dependencies.
std::vector<std::string> dependencyCycles(const AreaMap& areas);

// One message for each cycle in the graph of includes between areas (declared or not), with
// one include that makes each of its steps.
std::vector<std::string> includeCycles(const AreaMap& areas, const std::vector<CrossInclude>& includes);

// The include graph between areas, one line per pair: how many includes and one of them.
std::vector<std::string> includeGraph(const AreaMap& areas, const std::vector<CrossInclude>& includes);

}  // namespace layercheck
