#include "service/api/HeadZip.h"

#include <minizip/zip.h>

#include <cstring>

namespace svc {
namespace {

// A growable byte buffer behind minizip's file functions.
struct MemoryFile {
    std::string bytes;
    size_t pos = 0;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const char*, int) {
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    uLong n = f->pos >= f->bytes.size() ? 0 : uLong(std::min<size_t>(size, f->bytes.size() - f->pos));
    std::memcpy(buf, f->bytes.data() + f->pos, n);
    f->pos += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    if (f->pos + size > f->bytes.size()) f->bytes.resize(f->pos + size);
    std::memcpy(&f->bytes[f->pos], buf, size);
    f->pos += size;
    return size;
}

long ZCALLBACK memTell(voidpf, voidpf stream) {
    return long(static_cast<MemoryFile*>(stream)->pos);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, uLong offset, int origin) {
    auto* f = static_cast<MemoryFile*>(stream);
    size_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                  : origin == ZLIB_FILEFUNC_SEEK_CUR ? f->pos
                                                     : f->bytes.size();
    f->pos = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK memError(voidpf, voidpf) {
    return 0;
}

}  // namespace

std::optional<std::string> zipHeads(const std::vector<std::pair<std::string, std::string>>& heads) {
    MemoryFile file;
    zlib_filefunc_def io{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &file};
    zipFile zip = zipOpen2("heads.zip", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip) return std::nullopt;
    bool ok = true;
    for (const auto& [uid, bytes] : heads) {
        zip_fileinfo info{};
        std::string name = uid + ".png";
        ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK || !ok) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace svc
