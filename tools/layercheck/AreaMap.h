#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layercheck {

// One library folder of the tree: its name (the CMake target), its folder under the source root,
// the areas it declares it may use, the files it holds (relative to the source root), and the
// starts of outside header names that it is one of the few areas to include (such as "SDL").
struct Area {
    std::string name;
    std::string dir;
    std::vector<std::string> deps;
    std::vector<std::string> files;
    std::vector<std::string> outsideHeaders;
};

// Every declared area, read from the manifest CMake writes at configure time. Its lines are
// `area NAME DIR`, `dep NAME OTHER`, `file NAME PATH` and `header NAME PREFIX`; `#` starts a
// comment line.
class AreaMap {
public:
    // Reads the manifest text; on a malformed line returns false and says why in `error`.
    bool parse(const std::string& text, std::string& error);

    const std::vector<Area>& areas() const { return areas_; }
    const Area* find(const std::string& name) const;
    // The area whose folder holds `path` (the deepest one), or null when no area does.
    const Area* owner(const std::string& path) const;
    // Every area `name` may use through its declared dependencies, directly or not.
    std::set<std::string> reachable(const std::string& name) const;
    // Each cycle among the declared dependencies, as the areas along it (first one repeated last).
    std::vector<std::vector<std::string>> dependencyCycles() const;
    // "name (dir)", the way messages name an area.
    std::string describe(const std::string& name) const;
    // The areas that may include outside headers whose names start with prefix; empty when any
    // area may.
    std::vector<std::string> areasIncluding(const std::string& prefix) const;
    // Every prefix of outside header names that only some areas may include.
    std::set<std::string> guardedPrefixes() const;

private:
    std::vector<Area> areas_;
    std::map<std::string, size_t> index_;
};

// Cycles of a directed graph given as its edges, each listing its nodes with the first repeated
// at the end: one for every edge that closes a cycle in a depth-first walk, so none means none.
std::vector<std::vector<std::string>> findCycles(const std::map<std::string, std::set<std::string>>& edges);

}  // namespace layercheck
