// Zip extraction on minizip's reader: entry checks (name, encryption, declared and real size,
// checksum), then an atomic write of the whole entry.

#include "game/profile/ZipArchive.h"

#include <sys/stat.h>
#include <unzip.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "game/common/Global.h"

namespace {

constexpr size_t kReadBlockBytes = 4096;
constexpr size_t kNameBufferBytes = 512;  // longer names are refused anyway

unzFile handle(void* file) {
    return static_cast<unzFile>(file);
}

// Names from the archive go to the log only as printable text of bounded length.
std::string printable(const char* name) {
    std::string text;
    for (const char* c = name; *c != '\0' && text.size() < 80; ++c) {
        text += (*c >= 0x20 && *c < 0x7f) ? *c : '?';
    }
    return text;
}

}  // namespace

ZipArchive::~ZipArchive() {
    unzipCloseFile();
}

bool ZipArchive::unzipOpenFile(const std::string& path) {
    unzipCloseFile();
    unzFile file = unzOpen64(path.c_str());
    if (file == nullptr) {
        eng::log("unzipOpenFile: %s is not a readable zip archive", path.c_str());
        return false;
    }
    unz_global_info64 info;
    if (unzGetGlobalInfo64(file, &info) != UNZ_OK) {
        eng::log("unzipOpenFile: %s has no readable directory", path.c_str());
        unzClose(file);
        return false;
    }
    eng::log("%lu  entries in the zip file", static_cast<unsigned long>(info.number_entry));
    zipFile = file;
    return true;
}

void ZipArchive::unzipCloseFile() {
    if (zipFile == nullptr) return;
    unzClose(handle(zipFile));
    zipFile = nullptr;
}

bool ZipArchive::createDirectory(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return false;
    // The process's mask stays in force: a world-writable picture folder would let any local
    // user replace the pictures.
    if (mkdir(folder.c_str(), 0777) == 0) return true;
    struct stat status;
    return errno == EEXIST && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int ZipArchive::unzipFileToAndOverWrite(const std::string& folder, bool /*overwrite*/) {
    if (zipFile == nullptr) return 0;
    std::string target = folder;
    if (target.empty() || target.back() != '/') target += '/';
    if (!createDirectory(target)) {
        eng::log("unzip: cannot create folder %s", target.c_str());
        return 0;
    }
    int written = 0;
    size_t totalBytes = 0;
    size_t seen = 0;
    for (int status = unzGoToFirstFile(handle(zipFile)); status == UNZ_OK;
         status = unzGoToNextFile(handle(zipFile))) {
        if (++seen > limits.maxEntries) {
            eng::log("unzip: more than %zu entries; the rest is ignored", limits.maxEntries);
            break;
        }
        if (extractCurrentEntry(target, totalBytes)) ++written;
    }
    return written;
}

bool ZipArchive::extractCurrentEntry(const std::string& folder, size_t& totalBytes) {
    unzFile file = handle(zipFile);
    unz_file_info64 info;
    char name[kNameBufferBytes];
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
        eng::log("unzip: an entry's information cannot be read; skipped");
        return false;
    }
    // minizip ends the name with a zero only when it fits; a zero inside the name hides the rest.
    if (info.size_filename >= sizeof name || std::strlen(name) != info.size_filename) {
        eng::log("unzip: an entry with an over-long or broken name skipped");
        return false;
    }
    // One plain file name: no folders, no "..", no absolute paths, nothing outside the folder.
    if (!Global::isSafeFileName(name)) {
        eng::log("unzip: entry '%s' skipped: not a plain file name", printable(name).c_str());
        return false;
    }
    if ((info.flag & 1u) != 0) {
        eng::log("unzip: entry %s skipped: encrypted", name);
        return false;
    }
    if (info.uncompressed_size > limits.maxEntryBytes ||
        totalBytes + info.uncompressed_size > limits.maxTotalBytes) {
        eng::log("unzip: entry %s skipped: %llu bytes is over the limit", name,
                 static_cast<unsigned long long>(info.uncompressed_size));
        return false;
    }
    if (unzOpenCurrentFile(file) != UNZ_OK) {
        eng::log("unzip: entry %s cannot be opened; skipped", name);
        return false;
    }
    // The declared size may lie: the limits hold for the bytes that really come out.
    std::vector<uint8_t> bytes;
    unsigned char block[kReadBlockBytes];
    int got = 0;
    bool tooLarge = false;
    while ((got = unzReadCurrentFile(file, block, sizeof block)) > 0) {
        if (bytes.size() + static_cast<size_t>(got) > limits.maxEntryBytes ||
            totalBytes + bytes.size() + static_cast<size_t>(got) > limits.maxTotalBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    // Closing checks the CRC only when the declared size came out, so a short stream (damaged
    // data that ends early) is caught by its size.
    int closed = unzCloseCurrentFile(file);
    if (tooLarge || got < 0 || closed != UNZ_OK || bytes.size() != info.uncompressed_size) {
        eng::log("unzip: entry %s skipped: %s", name, tooLarge ? "over the size limit" : "damaged data");
        return false;
    }
    if (!eng::FileUtils::getInstance().writeDataToFile(bytes, folder + name)) {
        eng::log("unzip: cannot write %s%s", folder.c_str(), name);
        return false;
    }
    totalBytes += bytes.size();
    return true;
}
