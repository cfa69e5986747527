/*
 * Compresses RGBA pixels to PNG bytes in memory through libpng's simplified API, then hands the
 * complete result to FileUtils, so a failed encode touches no file.
 */
#include "engine/platform/PngWriter.h"

#include <png.h>

#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

std::vector<uint8_t> PngWriter::encode(const uint8_t* rgba, int width, int height, int pitch) {
    // A pitch above width * 4 is fine, as the extra bytes of a row are skipped; a smaller one
    // would make rows overlap.
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return {};
    png_image image;
    // libpng expects the structure zeroed apart from the fields set here.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // First pass measures, second pass writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, pitch, nullptr)) {
        log("PNG: cannot encode %dx%d image: %s", width, height, image.message);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, pitch, nullptr)) {
        log("PNG: cannot encode %dx%d image: %s", width, height, image.message);
        return {};
    }
    // The second pass stores the number of bytes written in size, so any surplus is cut.
    bytes.resize(size);
    return bytes;
}

bool PngWriter::write(const std::string& path, const uint8_t* rgba, int width, int height, int pitch) {
    std::vector<uint8_t> bytes = encode(rgba, width, height, pitch);
    return !bytes.empty() && FileUtils::getInstance().writeDataToFile(bytes, path);
}

}  // namespace eng
