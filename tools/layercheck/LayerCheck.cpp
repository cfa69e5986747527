/*
 * Compares the includes found in the areas' files with what the area map allows, and answers with
 * message texts; an empty list means nothing was found. readCrossIncludes() reads the files and
 * gathers the includes that cross from one area to another, and that list feeds the checks for
 * forbidden includes and include cycles as well as the graph listing. The check of outside headers
 * reads the files itself, while the check of declared dependencies needs only the map. Files that
 * cannot be read go to a separate errors list.
 */
#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tools/layercheck/IncludeScanner.h"

namespace layercheck {

namespace fs = std::filesystem;

namespace {

// An empty file gives an empty string, which differs from nullopt, the answer for a file that
// cannot be opened.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `path` relative to `root` when it is an existing file under it.
std::optional<std::string> underRoot(const fs::path& root, const fs::path& path) {
    // The overload with an error code keeps a failed lookup from throwing; it simply counts as no
    // such file.
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    // Folds steps such as "ui/../core/a.h" into "core/a.h", so that the area lookup sees the real
    // folder. This works on the text alone, so root must be normalized as well, which
    // forEachInclude does. A result that starts with ".." lies outside the root.
    const fs::path relative = path.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative.generic_string();
}

// A quoted name is tried beside the including file first, then from the root; a name in angle
// brackets only from the root. In tools/assetgen/main.cpp, "Paint.h" would first mean
// tools/assetgen/Paint.h. No answer means that the header is outside the tree.
std::optional<std::string> resolve(const fs::path& root, const std::string& includer, const Include& include) {
    if (include.quoted) {
        if (auto beside = underRoot(root, (root / includer).parent_path() / include.name)) return beside;
    }
    return underRoot(root, root / include.name);
}

std::string where(const CrossInclude& include) {
    return include.file + ":" + std::to_string(include.line) + ": #include \"" + include.name + "\"";
}

std::string join(const std::vector<std::string>& names, const std::string& separator) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : separator) + name;
    return joined;
}

// Many includes between the same two areas become one edge, so a cycle is not reported once per
// include.
std::map<std::string, std::set<std::string>> graphOf(const std::vector<CrossInclude>& includes) {
    std::map<std::string, std::set<std::string>> edges;
    for (const CrossInclude& include : includes) edges[include.from].insert(include.to);
    return edges;
}

// Calls visit(area, file, include, header) for every include in every area's files; header is the
// included file relative to the root, or none for an outside header.
template <class Visit>
void forEachInclude(const AreaMap& areas, const fs::path& root, std::vector<std::string>& errors,
                    Visit visit) {
    const fs::path base = root.lexically_normal();
    for (const Area& area : areas.areas()) {
        for (const std::string& file : area.files) {
            const std::optional<std::string> text = readFile(base / file);
            if (!text) {
                // The walk goes on after an unreadable file, but its includes are absent from the
                // result, so a caller has to look at errors before taking an empty result as good.
                errors.push_back(file + ": error: cannot read this file of area " + areas.describe(area.name));
                continue;
            }
            for (const Include& include : scanIncludes(*text))
                visit(area, file, include, resolve(base, file, include));
        }
    }
}

}  // namespace

std::vector<CrossInclude> readCrossIncludes(const AreaMap& areas, const fs::path& root,
                                            std::vector<std::string>& errors) {
    std::vector<CrossInclude> found;
    forEachInclude(
        areas, root, errors,
        [&](const Area& area, const std::string& file, const Include& include,
            const std::optional<std::string>& header) {
            // Two kinds of header are passed over here: those outside the tree, and those under
            // the root that no area's folder holds. Includes within one area are dropped too, so
            // from and to always differ in the result.
            const Area* owner = header ? areas.owner(*header) : nullptr;
            if (owner && owner->name != area.name) {
                found.push_back(CrossInclude{area.name, owner->name, file, include.line, include.name});
            }
        });
    return found;
}

std::vector<std::string> forbiddenOutsideIncludes(const AreaMap& areas, const fs::path& root,
                                                  std::vector<std::string>& errors) {
    const std::set<std::string> guarded = areas.guardedPrefixes();
    std::vector<std::string> messages;
    forEachInclude(
        areas, root, errors,
        [&](const Area& area, const std::string& file, const Include& include,
            const std::optional<std::string>& header) {
            // Headers found in the tree are left alone even if their name starts with a guarded
            // prefix.
            if (header) return;
            for (const std::string& prefix : guarded) {
                // The match is case-sensitive and on the start of the name: "SDL" covers
                // "SDL2/SDL.h". A name shorter than the prefix does not match. Every prefix is
                // tested, so one include can give several messages.
                if (include.name.compare(0, prefix.size(), prefix) != 0) continue;
                // Never empty, since each guarded prefix comes from at least one area that lists
                // it; the message can therefore always name somebody.
                const std::vector<std::string> allowed = areas.areasIncluding(prefix);
                if (std::find(allowed.begin(), allowed.end(), area.name) != allowed.end()) continue;
                std::vector<std::string> names;
                for (const std::string& name : allowed) names.push_back(areas.describe(name));
                const char open = include.quoted ? '"' : '<', close = include.quoted ? '"' : '>';
                messages.push_back(file + ":" + std::to_string(include.line) + ": error: #include " + open +
                                   include.name + close + " is an outside header that only " +
                                   join(names, ", ") + " may include (headers starting with \"" + prefix +
                                   "\"), not area " + areas.describe(area.name) +
                                   ". Use what those areas offer, or if this area truly needs it, add " +
                                   "OUTSIDE_HEADERS " + prefix + " to its snake_area(...).");
            }
        });
    return messages;
}

std::vector<std::string> forbiddenIncludes(const AreaMap& areas, const std::vector<CrossInclude>& includes) {
    std::vector<std::string> messages;
    for (const CrossInclude& include : includes) {
        // Indirect dependencies count: if a depends on b and b on c, a file of a may include
        // headers of c.
        const std::set<std::string> allowed = areas.reachable(include.from);
        if (allowed.count(include.to)) continue;
        std::vector<std::string> names;
        for (const std::string& name : allowed) names.push_back(areas.describe(name));
        messages.push_back(include.file + ":" + std::to_string(include.line) + ": error: #include \"" + include.name +
                           "\" is a header of area " + areas.describe(include.to) + ", but area " +
                           areas.describe(include.from) + " does not depend on it; " + include.from + " may use " +
                           (names.empty() ? std::string("no other area") : "only " + join(names, ", ")) +
                           ". If this direction is right, add " + include.to + " to the DEPS of snake_area(NAME " +
                           include.from + " ...).");
    }
    return messages;
}

std::vector<std::string> dependencyCycles(const AreaMap& areas) {
    std::vector<std::string> messages;
    for (const std::vector<std::string>& cycle : areas.dependencyCycles()) {
        messages.push_back("error: the declared dependencies of the areas form a cycle: " + join(cycle, " -> "));
    }
    return messages;
}

std::vector<std::string> includeCycles(const AreaMap& areas, const std::vector<CrossInclude>& includes) {
    // Holds pointers into includes, which stays unchanged during the call. emplace() keeps the
    // entry already there, so the example shown for a pair is the first include found.
    std::map<std::pair<std::string, std::string>, const CrossInclude*> example;
    for (const CrossInclude& include : includes) example.emplace(std::make_pair(include.from, include.to), &include);
    std::vector<std::string> messages;
    for (const std::vector<std::string>& cycle : findCycles(graphOf(includes))) {
        std::vector<std::string> names;
        for (const std::string& name : cycle) names.push_back(areas.describe(name));
        std::string message = "error: areas include each other in a cycle: " + join(names, " -> ");
        // The first area is repeated at the end of a cycle, so stopping one short covers every
        // edge: a, b, a gives a -> b and b -> a. The lookup always finds an example, because the
        // graph was built from these same includes.
        for (size_t i = 0; i + 1 < cycle.size(); ++i) {
            message += "\n  " + cycle[i] + " -> " + cycle[i + 1] + ": " + where(*example[{cycle[i], cycle[i + 1]}]);
        }
        messages.push_back(message);
    }
    return messages;
}

std::vector<std::string> includeGraph(const AreaMap& areas, const std::vector<CrossInclude>& includes) {
    // Keyed by both names, so the lines come out sorted by the including area and then the
    // included one. Each list has at least one entry, which makes front() valid below.
    std::map<std::pair<std::string, std::string>, std::vector<const CrossInclude*>> pairs;
    for (const CrossInclude& include : includes) pairs[{include.from, include.to}].push_back(&include);
    std::vector<std::string> lines;
    for (const auto& pair : pairs) {
        lines.push_back(areas.describe(pair.first.first) + " -> " + areas.describe(pair.first.second) + ": " +
                        std::to_string(pair.second.size()) + " includes, e.g. " + where(*pair.second.front()));
    }
    return lines;
}

}  // namespace layercheck
