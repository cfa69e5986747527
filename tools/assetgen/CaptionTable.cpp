/*
 * Reads numbered captions from a text file and writes them as a property list. load() fills
 * entries_ in file order and write() emits them in that same order, so a table is loaded before it
 * is written. Both report failure by returning false with a message in *error.
 */
#include "tools/assetgen/CaptionTable.h"

#include <set>
#include <sstream>

#include "tools/assetgen/FileUtil.h"

namespace assetgen {

bool CaptionTable::load(const std::string& path, std::string* error) {
    std::string text;
    if (!readFile(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    // Cleared only after the file was read, so an unreadable path keeps the earlier entries. A bad
    // line further on leaves those read before it.
    entries_.clear();
    std::set<int> seen;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // A comment needs its # in the first column. Skipped lines still count in lineNo, so
        // messages match the file.
        if (line.empty() || line[0] == '#') continue;
        const std::string::size_type tab = line.find('\t');
        // Both sides of the tab must be non-empty: "12" followed by a tab has its tab at 2 and
        // size 3, so it is refused.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            *error = path + ":" + std::to_string(lineNo) + ": expected number, tab, text";
            return false;
        }
        const int id = std::atoi(line.substr(0, tab).c_str());
        // atoi returns 0 for text that is not a number, so the same test refuses it. insert()
        // reports false in second for a number already seen.
        if (id <= 0 || !seen.insert(id).second) {
            *error = path + ":" + std::to_string(lineNo) + ": caption numbers must be positive and unique";
            return false;
        }
        // Only the first tab separates, so further tabs stay in the text.
        entries_.push_back({id, line.substr(tab + 1)});
    }
    return true;
}

bool CaptionTable::write(const std::string& path, std::string* error) const {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<array>\n";
    for (const auto& [id, content] : entries_) {
        s += "    <dict>\n        <key>id</key>\n        <integer>" + std::to_string(id) +
             "</integer>\n        <key>content</key>\n        <string>" + xmlEscape(content) +
             "</string>\n    </dict>\n";
    }
    s += "</array>\n</plist>\n";
    return writeFile(path, s, error);
}

}  // namespace assetgen
