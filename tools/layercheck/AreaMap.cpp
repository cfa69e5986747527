/*
 * Turns the manifest text into a list of areas and answers questions about which area owns a path
 * and what it may use. parse() has to succeed first; the other methods only read what it stored.
 * Areas stay in manifest order in a vector, and a name index holds their positions in it. Both the
 * transitive lookup and the cycle search work on area names, and the cycle search is a free
 * function, so other graphs keyed by name can use it too.
 */
#include "tools/layercheck/AreaMap.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace layercheck {

namespace {

// The size test comes first so that path[dir.size()] is a real character. The slash test keeps
// look-alikes out: "src/uix/a.h" starts with "src/ui" but has 'x' at position 6. A folder is not
// inside itself, and dir must not end in a slash.
bool isInside(const std::string& path, const std::string& dir) {
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

}  // namespace

// Records go straight into the map, so after a false return it still holds the lines read before
// the bad one.
bool AreaMap::parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind, name, value, extra;
        words >> kind;
        // Only a line whose first word starts with '#' is a comment; a '#' after a record is a
        // fourth word and fails the check below.
        if (kind.empty() || kind[0] == '#') continue;
        words >> name >> value;
        const std::string where = "manifest line " + std::to_string(number) + ": ";
        // Exactly three words are accepted, so a folder or file name with a space in it is
        // refused.
        if (name.empty() || value.empty() || (words >> extra)) {
            error = where + "expected three words, got \"" + line + "\"";
            return false;
        }
        if (kind == "area") {
            if (index_.count(name)) {
                error = where + "area " + name + " is declared twice";
                return false;
            }
            // The position is taken before the push, so it is the one the new area gets. Positions
            // stay right when the vector grows, where pointers would not.
            index_[name] = areas_.size();
            areas_.push_back(Area{name, value, {}, {}, {}});
            continue;
        }
        // The area line must come before any dep, file or header line that names it.
        auto area = index_.find(name);
        if (area == index_.end()) {
            error = where + "\"" + name + "\" is not a declared area";
            return false;
        }
        if (kind == "dep") {
            areas_[area->second].deps.push_back(value);
        } else if (kind == "file") {
            areas_[area->second].files.push_back(value);
        } else if (kind == "header") {
            areas_[area->second].outsideHeaders.push_back(value);
        } else {
            error = where + "unknown record \"" + kind + "\"";
            return false;
        }
    }
    // Checked after the whole text is read, because a dep may name an area that is declared
    // further down.
    for (const Area& area : areas_) {
        for (const std::string& dep : area.deps) {
            if (!index_.count(dep)) {
                error = "area " + area.name + " depends on \"" + dep + "\", which is not a declared area";
                return false;
            }
        }
    }
    return true;
}

const Area* AreaMap::find(const std::string& name) const {
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : &areas_[found->second];
}

// Folders may nest. With areas at "src" and "src/ui", both hold "src/ui/a.h"; as both are starts
// of the same path, the longer one is the deeper one and wins.
const Area* AreaMap::owner(const std::string& path) const {
    const Area* best = nullptr;
    for (const Area& area : areas_) {
        if (isInside(path, area.dir) && (!best || area.dir.size() > best->dir.size())) best = &area;
    }
    return best;
}

// Walks the dependencies with a list of names still to visit. A name is queued only when it is new
// to seen, so the walk ends even if the dependencies form a cycle. The area itself is in the
// answer only when such a cycle leads back to it, and an unknown name gives an empty set.
std::set<std::string> AreaMap::reachable(const std::string& name) const {
    std::set<std::string> seen;
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
        const Area* area = find(todo.back());
        todo.pop_back();
        if (!area) continue;
        for (const std::string& dep : area->deps) {
            if (seen.insert(dep).second) todo.push_back(dep);
        }
    }
    return seen;
}

std::vector<std::vector<std::string>> AreaMap::dependencyCycles() const {
    std::map<std::string, std::set<std::string>> edges;
    for (const Area& area : areas_) edges[area.name].insert(area.deps.begin(), area.deps.end());
    return findCycles(edges);
}

std::string AreaMap::describe(const std::string& name) const {
    const Area* area = find(name);
    return area ? name + " (" + area->dir + ")" : name;
}

// Compares whole manifest entries: asking for "SDL" does not find an area that lists only "SDL2".
std::vector<std::string> AreaMap::areasIncluding(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const Area& area : areas_) {
        if (std::find(area.outsideHeaders.begin(), area.outsideHeaders.end(), prefix) !=
            area.outsideHeaders.end())
            names.push_back(area.name);
    }
    return names;
}

std::set<std::string> AreaMap::guardedPrefixes() const {
    std::set<std::string> prefixes;
    for (const Area& area : areas_) prefixes.insert(area.outsideHeaders.begin(), area.outsideHeaders.end());
    return prefixes;
}

std::vector<std::vector<std::string>> findCycles(const std::map<std::string, std::set<std::string>>& edges) {
    // Depth-first search; an edge back to a node still on the path closes a cycle.
    enum class Mark { unseen, onPath, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::vector<std::string>> cycles;
    // Recursive, one call deep for each node on the path. For edges a->b, b->c and c->b the path
    // is a, b, c when the edge back to b is met; the part from b on, with b added, gives b, c, b.
    // An edge from a node to itself gives that node twice.
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        marks[node] = Mark::onPath;
        path.push_back(node);
        auto out = edges.find(node);
        if (out != edges.end()) {
            for (const std::string& next : out->second) {
                Mark mark = marks.count(next) ? marks[next] : Mark::unseen;
                if (mark == Mark::unseen) {
                    visit(next);
                } else if (mark == Mark::onPath) {
                    std::vector<std::string> cycle(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    cycles.push_back(cycle);
                }
            }
        }
        path.pop_back();
        // A done node is not entered again, since everything it leads to has been walked already.
        marks[node] = Mark::done;
    };
    // Starts from every node not reached yet, so separate parts of the graph are covered. Map and
    // set order make the result the same on every run.
    for (const auto& node : edges) {
        if (!marks.count(node.first)) visit(node.first);
    }
    return cycles;
}

}  // namespace layercheck
