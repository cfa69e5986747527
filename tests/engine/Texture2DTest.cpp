// Decoding pictures from outside: a small file that declares gigabytes of pixels is refused from
// its header, before anything is decoded.

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A black one-bit grey PNG: its rows of zeros deflate to almost nothing, whatever its size.
std::vector<uint8_t> blackPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, grey, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    const std::vector<uint8_t> row(1 + (width + 7) / 8, 0);  // filter byte, then the bits
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<uint8_t> data, out(1 << 16);
    for (uint32_t y = 0; y < height; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            data.insert(data.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

TEST(Texture2DDecode, PicturesDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
    struct Case {
        uint32_t width, height;
        bool decodes;
    };
    const Case cases[] = {
        {8, 8, true},
        {Texture2D::kMaxImageSide, 16, true},
        {Texture2D::kMaxImageSide + 1, 16, false},
        {30000, 30000, false},  // under 200 KB of file, 3.6 GB as RGBA
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> png = blackPng(c.width, c.height);
        std::vector<std::string> lines;
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        SurfacePtr surface = Texture2D::decodeImage(png, "head");
        setLogSink({});
        EXPECT_EQ(surface != nullptr, c.decodes) << c.width << " x " << c.height;
        EXPECT_EQ(lines.size(), c.decodes ? 0u : 1u) << c.width << " x " << c.height;
        if (surface) {
            EXPECT_EQ(surface->w, static_cast<int>(c.width));
        }
    }
    // Neither a PNG nor a JPEG: not handed to the decoder at all.
    EXPECT_EQ(Texture2D::decodeImage(std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0}, "bmp"), nullptr);
}

}  // namespace
