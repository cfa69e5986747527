#pragma once
// File access for the engine and the game: asset search paths, the writable directory,
// whole-file reads and atomic whole-file writes, property-list files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Value.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Relative names are looked up in the search paths, in the order they were added.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Where the game may write (the database, head pictures, the key-value store). Always ends
    // in '/'; setWritablePath creates the directory.
    std::string getWritablePath() const { return writablePath_; }
    void setWritablePath(const std::string& path);

    // The existing file for `name` (absolute, or relative to a search path); "" if none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads; empty when the file is missing or unreadable (the caller logs with context).
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Writes to a temporary file beside `fullPath`, then renames it over the target, so a crash
    // never leaves a half-written file. False (and one log line) on failure.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;

    // Property-list files; empty when missing or not a list of that kind.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;

private:
    FileUtils();
    Value readPropertyList(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
