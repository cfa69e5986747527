/*
 * Reads, writes and copies whole files, creates folders, splits text tables into words and escapes
 * XML. The functions keep no state, and copyFile() and readTable() are built on readFile(). Those
 * with an error argument fill it only when they fail; readFile() just returns false and leaves the
 * wording to its caller.
 */
#include "tools/assetgen/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

bool writeFile(const std::string& path, const std::string& bytes, std::string* error) {
    // Binary mode keeps line ends as given, so the file holds exactly the bytes passed in.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also covers a failed open, since writing to an unopened stream sets its error state.
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    // *bytes is untouched on failure. An empty file is a success and gives an empty string.
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return true;
}

bool makeDirs(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Tests ec and not the return value, which is also false when the folder already exists.
    if (ec) {
        *error = "cannot create " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
    std::string bytes;
    // The source is read in full before the target is truncated.
    if (!readFile(from, &bytes)) {
        *error = "cannot read " + from;
        return false;
    }
    return writeFile(to, bytes, error);
}

// An unreadable file and one without data rows both give an empty table; only *error tells them
// apart.
std::vector<std::vector<std::string>> readTable(const std::string& path, std::string* error) {
    std::vector<std::vector<std::string>> rows;
    std::string text;
    if (!readFile(path, &text)) {
        *error = "cannot read " + path;
        return rows;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only whole lines are comments, so colours written "#rrggbb" stay intact.
        std::string::size_type first = line.find_first_not_of(" \t");
        // The # counts only as the first non-blank character: "head #ff0000" still gives two
        // words.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string w;
        while (words >> w) row.push_back(w);
        // A line with just a carriage return passes the blank test but gives no words, so it is
        // dropped here.
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// One pass over the input, so the & of an inserted entity is not escaped again: "a<b & c" becomes
// "a&lt;b &amp; c". Apostrophes stay as they are, so attribute values need double quotes.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace assetgen
