#pragma once
// Extracts a zip archive (the service's archive of all head pictures) into one folder. Only
// entries named by a single plain file name are written; everything else is skipped and logged,
// so an archive from outside can never write beyond the folder, fill the disk, or crash the game.

#include <cstddef>
#include <string>

class ZipArchive {
public:
    // What one archive may put on the device.
    struct Limits {
        size_t maxEntryBytes = 4u << 20;    // one picture; the service takes no larger upload
        size_t maxTotalBytes = 256u << 20;  // all pictures of one archive together
        size_t maxEntries = 100000;         // entries looked at, written or not
    };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    void setLimits(const Limits& limits) { this->limits = limits; }

    // False (and one log line) when path is not a readable zip archive.
    bool unzipOpenFile(const std::string& path);
    // Writes every acceptable top-level entry to folder + name, replacing older files; each file
    // appears whole or not at all. overwrite is accepted for callers and has no effect: files are
    // always replaced. Answers the number of files written.
    int unzipFileToAndOverWrite(const std::string& folder, bool overwrite);
    void unzipCloseFile();
    bool isOpen() const { return zipFile != nullptr; }

    // Creates one folder (mode 0777 under the process's file-creation mask); true when it was
    // created or already is a folder.
    static bool createDirectory(const std::string& path);

private:
    bool extractCurrentEntry(const std::string& folder, size_t& totalBytes);

    void* zipFile = nullptr;  // minizip's unzFile
    Limits limits;
};
