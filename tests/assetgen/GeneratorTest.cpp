// The generator as a whole: repeatable output, the settings file, sounds and fonts.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;
namespace fs = std::filesystem;

namespace {

// Returns the raw status of std::system, which is 0 only when the shell ran the command and it
// exited with 0. The tool's normal output is dropped, while its error output still reaches the
// test log. The paths go into the shell line unquoted, so `out` must hold no spaces.
int runGenerator(const std::string& out) {
    const std::string cmd =
        buildDir() + "/assetgen --out " + out + " --source " + sourceDir() +
        "/assets --service-host 10.0.0.7 --service-port 9001 --web-page http://example.test/ "
        "--new-version-url http://example.test/new --des-key abcdefgh "
        "--scramble-key 00112233445566778899aabbccddeeff > /dev/null";
    return std::system(cmd.c_str());
}

// The folder name depends on the process id alone, so two of these alive at once in one process
// would share a folder and the first destructor would empty it for both. Keep one per scope. The
// destructor also runs when an ASSERT leaves the test early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// MPEG-1 layer III frames: answers the playing time in seconds, or -1 when the stream is broken.
double mp3Seconds(const std::string& b) {
    // Indexed by the top four bits of the third header byte: index 9 gives 128 kbit/s. The zeros
    // at both ends mark indexes without a usable rate, which the check on `rate` turns into -1.
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    size_t pos = 0;
    long frames = 0;
    while (pos + 4 <= b.size()) {
        const auto* h = reinterpret_cast<const unsigned char*>(b.data() + pos);
        // The mask leaves out the lowest bit, which only tells whether a checksum follows, so both
        // 0xfa and 0xfb pass.
        if (h[0] != 0xff || (h[1] & 0xfe) != 0xfa) return -1;  // sync, MPEG-1, layer III
        const int rate = kbps[h[2] >> 4];
        if (rate == 0 || ((h[2] >> 2) & 3) != 0) return -1;  // 44.1 kHz only
        // Steps to the next header by the frame length, rounded down, plus one byte when the
        // padding bit is set: at 128 kbit/s 144 * 128000 / 44100 gives 417, or 418 padded. A wrong
        // length lands off the next sync and ends in -1.
        pos += 144 * rate * 1000 / 44100 + ((h[2] >> 1) & 1);
        ++frames;
    }
    // Each frame carries 1152 samples, so 30 seconds take 1149 frames. Empty input gives 0, not
    // -1.
    return frames * 1152.0 / 44100;
}

}  // namespace

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes) {
    TempDir tmp;
    const fs::path a = tmp.path / "a", b = tmp.path / "b";
    ASSERT_EQ(runGenerator(a.string()), 0);
    ASSERT_EQ(runGenerator(b.string()), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), a);
        ASSERT_TRUE(fs::exists(b / rel)) << rel;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file name and not the contents
        // of two binary files.
        EXPECT_TRUE(readAll(e.path().string()) == readAll((b / rel).string())) << rel << " differs";
    }
    // Without a lower bound, a run that wrote nothing would pass the loop above.
    EXPECT_GT(files, 30);

    rapidjson::Document s;
    s.Parse(readAll((a / "settings.json").string()).c_str());
    // Must hold before the lookups below, since rapidjson's operator[] needs an object.
    ASSERT_TRUE(s.IsObject());
    EXPECT_STREQ(s["serviceHost"].GetString(), "10.0.0.7");
    EXPECT_EQ(s["servicePort"].GetInt(), 9001);
    EXPECT_STREQ(s["webPage"].GetString(), "http://example.test/");
    EXPECT_STREQ(s["newVersionUrl"].GetString(), "http://example.test/new");
    EXPECT_STREQ(s["desKey"].GetString(), "abcdefgh");
    EXPECT_STREQ(s["scrambleKey"].GetString(), "00112233445566778899aabbccddeeff");
}

TEST(AssetGenerator, RefusesMalformedKeys) {
    TempDir tmp;
    // The redirection stands before the options added later; the shell accepts it anywhere in a
    // command. It hides the error messages these runs are expected to print.
    const std::string base = buildDir() + "/assetgen --out " + (tmp.path / "x").string() + " --source " +
                             sourceDir() + "/assets 2> /dev/null";
    EXPECT_NE(
        std::system((base + " --des-key short --scramble-key 00112233445566778899aabbccddeeff").c_str()), 0);
    // The key has the right length and is valid hex, but its letters are upper case, and that
    // alone must be refused.
    EXPECT_NE(
        std::system((base + " --des-key abcdefgh --scramble-key 00112233445566778899AABBCCDDEEFF").c_str()),
        0);
    EXPECT_NE(std::system((base + " --no-such-option 1").c_str()), 0);
}

TEST(AssetGenerator, RefusesBrokenRecipes) {
    const struct {
        const char* file;
        const char* content;
    } cases[] = {
        {"skins.txt", "1 solid #43d16a #2a9a4c #d8ffe2 plain round\n"},  // 28 skins missing
        {"desc.txt", "1\tone\n1\tagain\n"},                              // number twice
        {"desc.txt", "no tab here\n"},
        {"map.txt", "tile 120 104\nbattle 10 10\n"},  // too small for 5 x 5 areas
        {"map.txt", "tiles 120 104\n"},               // unknown line
        {"db/seed_props.sql", "INSERT INTO no_such_table VALUES (1);\n"},
    };
    // Each pass starts from a full copy of the real recipes and replaces one file, so the
    // remaining recipes stay as they are in the source tree. The folder is removed at the end of
    // the pass, which lets the next one copy into a fresh place.
    for (const auto& c : cases) {
        TempDir tmp;
        const fs::path recipes = tmp.path / "recipes";
        fs::copy(sourceDir() + "/assets", recipes, fs::copy_options::recursive);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the generator reads the file.
        std::ofstream(recipes / c.file, std::ios::trunc) << c.content;
        const std::string cmd =
            buildDir() + "/assetgen --out " + (tmp.path / "out").string() + " --source " + recipes.string() +
            " --des-key abcdefgh --scramble-key 00112233445566778899aabbccddeeff 2> /dev/null";
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.file << ": " << c.content;
    }
}

TEST(AssetGenerator, BuildSettingsFileHasEveryKey) {
    rapidjson::Document s;
    s.Parse(readAll(assetsDir() + "/settings.json").c_str());
    ASSERT_TRUE(s.IsObject());
    // HasMember comes first so that a missing key fails the check and is never looked up.
    for (const char* key : {"serviceHost", "webPage", "newVersionUrl", "desKey", "scrambleKey"})
        EXPECT_TRUE(s.HasMember(key) && s[key].IsString()) << key;
    ASSERT_TRUE(s.HasMember("servicePort") && s["servicePort"].IsInt());
    EXPECT_EQ(std::string(s["desKey"].GetString()).size(), 8u);
    EXPECT_EQ(std::string(s["scrambleKey"].GetString()).size(), 32u);
}

TEST(AssetGenerator, SoundsArePlayableAndNormalised) {
    // The eat pop may sound several times a second: it stays about 10 dB under the others.
    const struct {
        const char* name;
        // Exclusive bounds on the absolute 16-bit peak, whose full scale is 32767. Both eat.wav
        // bounds lie well below the others: 6000 against 24000 is 12 dB.
        int minPeak, maxPeak;
    } effects[] = {{"button.wav", 24000, 32000},
                   {"gold.wav", 24000, 32000},
                   {"activity.wav", 24000, 32000},
                   {"eat.wav", 6000, 12000}};
    for (const auto& [name, minPeak, maxPeak] : effects) {
        const std::string b = readAll(assetsDir() + "/music/" + name);
        ASSERT_GT(b.size(), 44u) << name;
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 4), "WAVE");
        int peak = 0;
        // Samples start after a 44-byte header and are little-endian: bytes 00 80 join to -32768,
        // whose absolute value still fits the int. A trailing odd byte is skipped.
        for (size_t i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>((static_cast<unsigned char>(b[i + 1]) << 8) |
                                                                static_cast<unsigned char>(b[i]))));
        EXPECT_GT(peak, minPeak) << name << " is too quiet";
        EXPECT_LT(peak, maxPeak) << name << (maxPeak == 32000 ? " clips" : " is too loud");
        // 176400 bytes, which is one second of 16-bit stereo at 44.1 kHz.
        EXPECT_LT(b.size(), 44100u * 2 * 2) << name << " is longer than an effect";
    }
    for (const char* name : {"beat.mp3", "dead.mp3", "game.mp3"}) {
        const std::string b = readAll(assetsDir() + "/music/" + name);
        // No ID3 tag: a tag would carry dates and break repeatable builds.
        EXPECT_NE(b.substr(0, 3), "ID3") << name;
        const double seconds = mp3Seconds(b);
        // Also catches a broken stream, for which mp3Seconds answers -1.
        EXPECT_GT(seconds, 0.1) << name;
        if (std::string(name) == "game.mp3") {
            EXPECT_GE(seconds, 30.0);
        }
    }
}

TEST(AssetGenerator, FontsAreCopiedUnderTheGamesNames) {
    // The plain TrueType tag begins with a zero byte, so the string it is compared with is given
    // its length of 4; otherwise it would stop at that zero.
    for (const char* name : {"fonts/SIMHEI.TTF", "fonts/JDJYZHONG.TTF"}) {
        const std::string b = readAll(assetsDir() + "/" + name);
        ASSERT_GT(b.size(), 1000000u) << name;
        // TrueType collection or plain TrueType.
        EXPECT_TRUE(b.substr(0, 4) == "ttcf" || b.substr(0, 4) == std::string("\0\1\0\0", 4)) << name;
    }
}
