// layercheck: the includes between the tree's areas follow their declared dependencies.
//
//   layercheck --root SOURCE_ROOT --manifest build/areas.txt [--include-cycles] [--graph]
//
// By default it reports every include of an area that is not a (transitive) dependency of the
// includer, every include of a guarded outside header (such as SDL's) in an area not allowed to
// include it, and every cycle among the declared dependencies. --include-cycles instead reports
// cycles in the include graph between areas, declared or not; --graph prints that graph.
// Exits 1 when it reports anything, 2 on a usage or manifest error.
#include "tools/layercheck/LayerCheck.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    std::string root, manifest;
    bool cyclesOnly = false, printGraph = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--manifest" && i + 1 < argc) {
            manifest = argv[++i];
        } else if (arg == "--include-cycles") {
            cyclesOnly = true;
        } else if (arg == "--graph") {
            printGraph = true;
        } else {
            std::cerr << "layercheck: unknown argument " << arg << "\n"
                      << "usage: layercheck --root SOURCE_ROOT --manifest FILE [--include-cycles] [--graph]\n";
            return 2;
        }
    }
    if (root.empty() || manifest.empty()) {
        std::cerr << "usage: layercheck --root SOURCE_ROOT --manifest FILE [--include-cycles] [--graph]\n";
        return 2;
    }
    std::ifstream in(manifest);
    if (!in) {
        std::cerr << "layercheck: cannot read " << manifest << "\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    layercheck::AreaMap areas;
    std::string error;
    if (!areas.parse(text.str(), error)) {
        std::cerr << "layercheck: " << manifest << ": " << error << "\n";
        return 2;
    }

    std::vector<std::string> problems;
    const std::vector<layercheck::CrossInclude> includes = layercheck::readCrossIncludes(areas, root, problems);
    if (printGraph) {
        for (const std::string& line : layercheck::includeGraph(areas, includes)) std::cout << line << "\n";
    }
    std::vector<std::string> found;
    if (cyclesOnly) {
        found = layercheck::includeCycles(areas, includes);
    } else {
        found = layercheck::forbiddenIncludes(areas, includes);
        std::vector<std::string> unreadAgain;  // the same files as above
        for (std::string& outside : layercheck::forbiddenOutsideIncludes(areas, root, unreadAgain))
            found.push_back(std::move(outside));
        for (std::string& cycle : layercheck::dependencyCycles(areas)) found.push_back(std::move(cycle));
    }
    problems.insert(problems.end(), found.begin(), found.end());
    for (const std::string& problem : problems) std::cerr << problem << "\n";
    if (!problems.empty()) {
        std::cerr << "layercheck: " << problems.size() << " problem(s) in the includes between areas "
                  << "(areas and their DEPS: the snake_area(...) calls; the layers: README, \"Layout\")\n";
        return 1;
    }
    return 0;
}
