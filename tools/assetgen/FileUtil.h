// Small file helpers of the generator: whole-file reads and writes, folders, copies.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

bool writeFile(const std::string& path, const std::string& bytes, std::string* error);
bool readFile(const std::string& path, std::string* bytes);
bool makeDirs(const std::string& path, std::string* error);
bool copyFile(const std::string& from, const std::string& to, std::string* error);
// Lines of a text recipe without comment lines (starting with #) and blank lines, split at tabs or runs of
// spaces.
std::vector<std::vector<std::string>> readTable(const std::string& path, std::string* error);
std::string xmlEscape(const std::string& text);

}  // namespace assetgen
