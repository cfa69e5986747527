#pragma once
// Zip archives written by the tests with minizip's writer (nothing binary is kept in the repository).

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TestZipEntry {
    std::string name;
    std::string content;
    const char* password = nullptr;  // an encrypted entry when set
};

inline bool writeTestZip(const std::string& path, const std::vector<TestZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const TestZipEntry& entry : entries) {
        zip_fileinfo info{};
        // The check value of an encrypted entry does not matter: nothing decrypts it.
        ok = ok && zipOpenNewFileInZip3_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, 9, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                           entry.password, 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.content.data(),
                                       static_cast<unsigned>(entry.content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes every entry's headers claim `size` uncompressed bytes: an archive that lies about what
// it holds (a zip bomb looks like this).
inline void claimUncompressedSize(const std::string& path, uint32_t size) {
    std::string bytes = readBytes(path);
    auto patch = [&](const char* signature, size_t offset) {
        for (size_t at = bytes.find(signature, 0, 4); at != std::string::npos;
             at = bytes.find(signature, at + 4, 4)) {
            for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        }
    };
    patch("PK\x03\x04", 22);  // local header
    patch("PK\x01\x02", 24);  // central directory
    writeBytes(path, bytes);
}
