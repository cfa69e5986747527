/*
 * Finds, reads and writes files. Reads and property-list loading first resolve the name with
 * fullPathForFilename, while writes take the path as given and go through writeAtomically. The
 * file-system calls use error codes, so a failure comes back as false or an empty result rather
 * than an exception. Creating the single instance also gives FontCache two callbacks, so that
 * fonts are found by the same search.
 */
#include "engine/assets/FileUtils.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/PropertyList.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// An empty path stays empty; a slash added to it would turn it into the root directory.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool writeAtomically(const char* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty()) {
        log("FileUtils: cannot write a file with an empty path");
        return false;
    }
    // Unique per process and call, so that two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    // In process 812 the first temporary for /data/a.json is /data/a.json.tmp812-0. Keeping it in
    // the same directory lets the rename stay on one file system, where it can replace the target
    // in one step.
    std::string temp = fullPath + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("FileUtils: cannot open %s for writing", temp.c_str());
            return false;
        }
        out.write(data, static_cast<std::streamsize>(size));
        // A write may sit in the buffer without an error, so the flush has to come before the
        // check for a full disk to be noticed.
        out.flush();
        if (!out) {
            log("FileUtils: writing %s failed (disk full?)", temp.c_str());
            std::remove(temp.c_str());
            return false;
        }
    }
    // The block above has closed the stream, so the rename moves a complete file.
    std::error_code ec;
    fs::rename(temp, fullPath, ec);
    if (ec) {
        log("FileUtils: cannot replace %s: %s", fullPath.c_str(), ec.message().c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    // The temporary directory serves until setWritablePath is called. If the system reports none,
    // the path is empty and files land relative to the working directory.
    writablePath_ = withSlash(fs::temp_directory_path(ec).string());
    // FontCache::getInstance() runs while this object is still being constructed, so it must not
    // call FileUtils::getInstance() in turn. The callbacks hold a plain this pointer and are valid
    // only while the instance lives.
    FontCache::getInstance().setFileSource(
        {[this](const std::string& file) { return fullPathForFilename(file); },
         [this](const std::string& path) { return getDataFromFile(path); }});
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    createDirectory(writablePath_);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name is checked as it stands and never joined to a search path.
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    // As a last resort the name is tried relative to the working directory.
    return isRegularFile(name) ? name : "";
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // The stream-buffer iterators copy each byte as it is; formatted input would skip white space.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeAtomically(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    // This also makes missing parent directories, and a directory that already exists is not an
    // error.
    fs::create_directories(path, ec);
    if (ec) {
        log("FileUtils: cannot create directory %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // The result is also false when there was no such file, so false does not prove a failure.
    return fs::remove(fullPath, ec);
}

Value FileUtils::readPropertyList(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: property list %s not found", name.c_str());
        return Value();
    }
    return PropertyList::parse(getStringFromFile(path), path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    Value root = readPropertyList(name);
    // A missing or unparsable file has already been logged, so a null root adds no second line
    // here.
    if (!root.isNull() && root.getType() != Value::Type::MAP) {
        log("FileUtils: %s holds no dictionary at its root", name.c_str());
    }
    return root.asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    Value root = readPropertyList(name);
    if (!root.isNull() && root.getType() != Value::Type::VECTOR) {
        log("FileUtils: %s holds no array at its root", name.c_str());
    }
    return root.asValueVector();
}

}  // namespace eng
