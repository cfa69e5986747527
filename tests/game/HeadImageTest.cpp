// A picked head picture is outside input: what is refused (too large, or no picture) and what a
// taken one becomes (its middle square at the head size, as a fresh PNG).

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../engine/ImageFixture.h"
#include "engine/render/Texture2D.h"
#include "game/profile/HeadImage.h"

namespace {

namespace fs = std::filesystem;
using Refusal = HeadImage::Refusal;

// Gives each test a new folder of its own, which keeps crafted files from one test out of the
// next.
class HeadImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/headimage-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the bytes and hands back the full path, so that a case table can create its file in
    // place.
    std::string file(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + name, std::ios::binary) << bytes;
        return dir + name;
    }
    // A PNG whose header claims width x height, followed by nothing that decodes.
    static std::string pngHeader(uint32_t width, uint32_t height) {
        // The length of 16 is given because the text holds zero bytes: 8 of signature, 4 of chunk
        // length and the 4 letters IHDR. Width and height follow with the high byte first, so 8193
        // becomes 00 00 20 01.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
        }
        // Bit depth 8, colour type 6 (RGBA) and three zero method bytes complete the header. The x
        // bytes stand where the checksum and the image data belong, so decoding must fail.
        return b + std::string("\x08\x06\0\0\0", 5) + std::string(64, 'x');
    }
    std::string dir;
};

TEST_F(HeadImageTest, FilesThatAreTooLargeOrNoPictureAreRefused) {
    // 20 MB and one byte, without writing them: the size alone refuses it.
    const std::string big = dir + "big.png";
    std::ofstream(big).close();
    // The file grows without content being written. Its bytes are no picture either, so TOO_LARGE
    // as the answer proves that the size is checked before the content.
    fs::resize_file(big, HeadImage::kMaxFileBytes + 1);
    const std::string edge = dir + "edge.png";
    // The limit itself is still allowed: 8192 passes and 8193 does not. A height of 1 keeps the
    // picture small.
    ASSERT_TRUE(writeTestPng(edge, 8192, 1, [](int, int) { return 0xffffffffu; }));

    struct Case {
        const char* what;
        std::string path;
        Refusal refusal;
    } cases[] = {
        {"over 20 MB", big, Refusal::TOO_LARGE},
        {"wider than 8192", file("wide.png", pngHeader(8193, 10)), Refusal::TOO_LARGE},
        {"taller than 8192", file("tall.png", pngHeader(10, 100000)), Refusal::TOO_LARGE},
        {"a PNG header over garbage", file("broken.png", pngHeader(64, 64)), Refusal::NOT_A_PICTURE},
        {"a JPEG start and nothing more", file("cut.jpg", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10)),
         Refusal::NOT_A_PICTURE},
        {"text", file("notes.png", "not a picture at all"), Refusal::NOT_A_PICTURE},
        {"an empty file", file("empty.png", ""), Refusal::NOT_A_PICTURE},
        {"a folder", dir, Refusal::NOT_A_PICTURE},
        {"a missing file", dir + "missing.png", Refusal::NOT_A_PICTURE},
        {"8192 a side exactly", edge, Refusal::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The oversized headers also have no decodable data behind them, so they only get
        // TOO_LARGE if the claimed sides are checked before decoding. A folder or a missing file
        // is answered like any unreadable picture, without an exception.
        HeadImage::Result result = HeadImage::prepare(c.path);
        EXPECT_EQ(result.refusal, c.refusal);
        // The PNG is filled exactly when nothing was refused, so a caller may go by either.
        EXPECT_EQ(result.png.empty(), c.refusal != Refusal::NONE);
    }
}

TEST_F(HeadImageTest, APictureBecomesItsMiddleSquareAtTheHeadSize) {
    struct Case {
        int width, height;
    } cases[] = {{900, 300}, {300, 900}, {40, 20}, {315, 315}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Red outside the middle square, green inside it.
        const int side = std::min(c.width, c.height);
        // For 900 x 300 the side is 300, left is 300 and top is 0, so columns 300 to 599 are
        // green. For 300 x 900 the same band lies in the rows.
        const int left = (c.width - side) / 2, top = (c.height - side) / 2;
        ASSERT_TRUE(writeTestPng(dir + "in.png", c.width, c.height, [&](int x, int y) {
            const bool inside = x >= left && x < left + side && y >= top && y < top + side;
            return inside ? 0xff00ff00u : 0xff0000ffu;
        }));
        HeadImage::Result result = HeadImage::prepare(dir + "in.png");
        ASSERT_EQ(result.refusal, Refusal::NONE);
        eng::SurfacePtr head = eng::Texture2D::decodeImage(result.png, "head");
        ASSERT_TRUE(head);
        ASSERT_EQ(head->w, HeadImage::kHeadSide);
        ASSERT_EQ(head->h, HeadImage::kHeadSide);
        // The decoder may choose its own pixel layout; after this conversion the bytes of a pixel
        // are red, green, blue, alpha in that order.
        eng::SurfacePtr rgba(SDL_ConvertSurfaceFormat(head.get(), SDL_PIXELFORMAT_RGBA32, 0));
        const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
        // Samples the diagonal: first corner, centre and last corner. A crop shifted along the
        // longer side would bring red into one of the corners. Rows are stepped by pitch because
        // they may be padded.
        for (int at : {0, HeadImage::kHeadSide / 2, HeadImage::kHeadSide - 1}) {
            const uint8_t* p = pixels + static_cast<size_t>(at) * rgba->pitch + at * 4;
            EXPECT_LT(p[0], 8) << "red at " << at;
            EXPECT_GT(p[1], 247) << "green at " << at;
        }
    }
}

}  // namespace
