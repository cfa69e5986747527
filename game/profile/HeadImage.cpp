// Header checks, decoding, the middle square and its scaling, PNG encoding.

#include "game/profile/HeadImage.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageHeader.h"
#include "engine/platform/PngWriter.h"

namespace {

// The png of such a result stays empty, so a caller has to look at refusal before using it.
HeadImage::Result refused(HeadImage::Refusal why) {
    HeadImage::Result result;
    result.refusal = why;
    return result;
}

}  // namespace

bool HeadImage::readDeclaredSize(const std::vector<uint8_t>& bytes, int& width, int& height, const char*& type) {
    return eng::ImageHeader::readDeclaredSize(bytes, width, height, type);
}

HeadImage::Result HeadImage::prepare(const std::string& path) {
    std::error_code error;
    // With the error argument a bad path is reported as false here instead of by an exception.
    if (!std::filesystem::is_regular_file(path, error)) {
        eng::log("head picture: %s is no file; nothing changed", path.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    const uint64_t size = std::filesystem::file_size(path, error);
    // The size means something only when error is clear, so both are tested before size is used.
    if (error || size == 0) return refused(Refusal::NOT_A_PICTURE);
    // Tested before the buffer below is allocated, so the file's size cannot ask for more than
    // 20971520 bytes.
    if (size > kMaxFileBytes) {
        eng::log("head picture: %s has %llu bytes, more than %llu; refused", path.c_str(),
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxFileBytes));
        return refused(Refusal::TOO_LARGE);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The file may have grown since it was measured; only what was measured is read.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        eng::log("head picture: cannot read %s; nothing changed", path.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    return prepareBytes(bytes);
}

HeadImage::Result HeadImage::prepareBytes(const std::vector<uint8_t>& bytes) {
    // Repeated because callers that already hold bytes enter here and skip the check in prepare.
    if (bytes.size() > kMaxFileBytes) return refused(Refusal::TOO_LARGE);
    int width = 0, height = 0;
    const char* type = nullptr;
    if (!readDeclaredSize(bytes, width, height, type)) {
        eng::log("head picture: not a PNG or JPEG picture; nothing changed");
        return refused(Refusal::NOT_A_PICTURE);
    }
    // Only the header has been read so far; a picture of 9000 x 100 is refused although its area
    // is small, since each side counts alone.
    if (width > kMaxSide || height > kMaxSide) {
        eng::log("head picture: %d x %d pixels, more than %d a side; refused", width, height, kMaxSide);
        return refused(Refusal::TOO_LARGE);
    }
    std::string why;
    const eng::Canvas picture = eng::Canvas::decode(bytes, type, width, height, why);
    if (!picture.isValid()) {
        eng::log("head picture: does not decode (%s); nothing changed", why.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    eng::Canvas head(kHeadSide, kHeadSide);
    if (!head.isValid()) {
        eng::log("head picture: no memory to convert it; nothing changed");
        return refused(Refusal::NOT_A_PICTURE);
    }
    // Heads are square: the middle square of the picture.
    const int side = std::min(width, height);
    // A 1000 x 600 picture gives side 600 and the corner (200, 0). An odd remainder rounds down,
    // so 101 x 100 starts at (0, 0).
    if (!picture.scaleSquareInto((width - side) / 2, (height - side) / 2, side, head, why)) {
        eng::log("head picture: cannot scale it (%s); nothing changed", why.c_str());
        return refused(Refusal::NOT_A_PICTURE);
    }
    Result result;
    // The pitch is passed as well because a row in memory can be longer than its pixels.
    result.png = eng::PngWriter::encode(head.getRow(0), head.getWidth(), head.getHeight(), head.getPitch());
    // An empty encoding is the sign of failure, so a result with refusal NONE does carry bytes.
    if (result.png.empty()) return refused(Refusal::NOT_A_PICTURE);
    return result;
}
