// Sprite sheets and loose pictures: every picture name the game opens resolves, and every
// sheet index describes its texture correctly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

// One name per line, in file order; blank lines and lines starting with # are skipped. Duplicates
// are kept.
std::vector<std::string> pictureNames() {
    std::istringstream in(readAll(sourceDir() + "/tests/assetgen/data/png_names.txt"));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') names.push_back(line);
    return names;
}

}  // namespace

TEST(AssetSheets, EveryPictureNameResolvesToAFrameOrFile) {
    const std::vector<Sheet> sheets = loadSheets();
    const std::vector<std::string> names = pictureNames();
    // Guards the loop: a missing or shortened list would otherwise pass with little or nothing
    // checked.
    ASSERT_GT(names.size(), 200u);
    for (const std::string& name : names) {
        bool found = std::filesystem::exists(assetsDir() + "/" + name);
        for (const Sheet& s : sheets) found = found || s.frames.count(name) > 0;
        EXPECT_TRUE(found) << name << " is neither a frame nor a file";
    }
}

TEST(AssetSheets, ScreensFindTheirFramesInTheSheetsTheyLoad) {
    // Frames a screen shows while only the boot sheets and its own sheet are loaded.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"game", {"head01.png", "body19_3.png", "halo07.png", "speedup02.png", "first.png", "rankbox.png"}},
        {"ui",
         {"s0004.png", "box01.png", "box09.png", "exit03.png", "point01.png", "title.png", "snake01.png",
          "gold.png", "headbox01.png", "mezzanine.png", "goout.png"}},
        {"start", {"endless.png", "pk.png", "headbox.png", "noticetip.png", "endlessbg.png"}},
        {"login", {"instruction.png"}},
        {"shop", {"player29.png", "lines08.png", "linesbg.png", "cellBg.png", "buybox.png", "buygold.png"}},
        {"set", {"case.png", "choose.png", "musiceffect.png", "other.png"}},
        {"help", {"page01.png", "page03.png"}},
        {"weixin", {"weixin01.png", "ring02.png", "about01.png", "website.png"}},
    };
    // Copies the sheets into a map by name, since the vector from loadSheets lives only as long as
    // the loop.
    std::map<std::string, Sheet> byName;
    for (const Sheet& s : loadSheets()) byName[s.name] = s;
    for (const auto& [sheet, frames] : expected) {
        // Has to stop the test here, because operator[] below would quietly add an empty sheet
        // under the missing name.
        ASSERT_TRUE(byName.count(sheet)) << sheet << ".plist missing";
        for (const std::string& f : frames)
            EXPECT_TRUE(byName[sheet].frames.count(f)) << f << " not in " << sheet;
    }
}

TEST(AssetSheets, IndexesParseAndFramesLieInsideTheirTextures) {
    const std::vector<Sheet> sheets = loadSheets();
    ASSERT_GE(sheets.size(), 8u);
    // Declared outside the sheet loop so that it gathers names across all sheets; inside, it could
    // not notice a name shared by two of them.
    std::set<std::string> seen;
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.parsed);
        EXPECT_EQ(s.texture, s.name + ".png");
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(assetsDir() + "/" + s.texture, &w, &h));
        // The size written in the index must match the real picture. The frame check below then
        // uses the size read from the picture itself.
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        EXPECT_FALSE(s.frames.empty());
        for (const auto& [name, r] : s.frames) {
            // Frames may touch the right and bottom edges: in a texture 256 wide, x 200 with w 56
            // passes and w 57 fails.
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h)
                << name;
            // The frame cache is one namespace: a name in two sheets would hide one of them.
            EXPECT_TRUE(seen.insert(name).second) << name << " is in more than one sheet";
        }
    }
}

TEST(AssetSheets, DigitAtlasesHoldTenGlyphsOfTheirCellSize) {
    // The glyphs stand in a single row without gaps, so 18 x 27 cells need a picture of exactly
    // 180 x 27.
    const struct {
        const char* file;
        int glyphW, glyphH;
    } atlases[] = {{"number/57.png", 18, 27}, {"number/62.png", 16, 24}};
    for (const auto& a : atlases) {
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(assetsDir() + "/" + a.file, &w, &h)) << a.file;
        EXPECT_EQ(w, a.glyphW * 10) << a.file;
        EXPECT_EQ(h, a.glyphH) << a.file;
    }
}

TEST(AssetSheets, EngineLoadsEverySheetAndFindsEveryFrame) {
    std::vector<std::string> logged;
    // The sink holds a reference to `logged`, so it must be replaced before this test returns.
    // That is why the checks below are EXPECTs: an ASSERT would leave early and keep a sink
    // pointing at a dead vector.
    eng::setLogSink([&](const std::string& line) { logged.push_back(line); });
    eng::FileUtils::getInstance().setSearchPaths({assetsDir()});
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    for (const Sheet& s : loadSheets())
        EXPECT_TRUE(cache.addSpriteFramesWithFile(s.name + ".plist")) << s.name;
    for (const std::string& name : pictureNames()) {
        // Loose files are not part of any sheet, so only the remaining names are looked up in the
        // cache.
        if (!std::filesystem::exists(assetsDir() + "/" + name)) {
            EXPECT_NE(cache.findSpriteFrame(name), nullptr) << name;
        }
    }
    // Any line logged while loading or searching fails the test. The message is evaluated only on
    // failure, when `logged` has a first element.
    EXPECT_TRUE(logged.empty()) << logged.front();
    eng::setLogSink({});
    // The caches are singletons, so frames and textures left here would be seen by later tests in
    // the same process.
    cache.removeSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
}

TEST(AssetSheets, StretchablePanelsKeepTheirCornersInsideTheThirds) {
    // The engine stretches these with caps of a third of each side: along the middle third the
    // picture must be the same in every column (top and bottom edges) and keep a straight outline
    // in every row (left and right edges).
    const char* stretchable[] = {"box01.png",   "box02.png",     "box03.png",       "box04.png",
                                 "box05.png",   "box06.png",     "box07.png",       "box08.png",
                                 "box09.png",   "goout.png",     "s0004.png",       "point01.png",
                                 "rankbox.png", "mezzanine.png", "realnamebox.png", "gamebg.png"};
    // Every sheet is decoded once up front, keyed by sheet name, so that panels sharing a sheet do
    // not decode it again.
    std::map<std::string, std::vector<unsigned char>> textures;
    std::map<std::string, int> widths;
    for (const Sheet& s : loadSheets()) {
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(assetsDir() + "/" + s.texture, &w, &h, &textures[s.name]));
        widths[s.name] = w;
    }
    for (const char* name : stretchable) {
        bool found = false;
        // The search goes on after a match, so a name present in several sheets is checked in each
        // of them.
        for (const Sheet& s : loadSheets()) {
            auto it = s.frames.find(name);
            if (it == s.frames.end()) continue;
            found = true;
            const Rect r = it->second;
            const std::vector<unsigned char>& px = textures[s.name];
            // Reads channel c of a pixel given in frame coordinates. The row stride is the width
            // of the whole texture, not of the frame, and each pixel takes four bytes, with alpha
            // as channel 3.
            auto at = [&](int x, int y, int c) {
                return int(px[((r.y + y) * widths[s.name] + r.x + x) * 4 + c]);
            };
            // Largest difference found by both passes. The first compares the middle columns with
            // the leftmost of them, over the full height and in all four channels: for a frame 30
            // wide, columns 10 to 19 against column 10.
            int worst = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = r.w / 3; x < r.w * 2 / 3; ++x)
                    for (int c = 0; c < 4; ++c)
                        worst = std::max(worst, std::abs(at(x, y, c) - at(r.w / 3, y, c)));
            // The second pass compares alpha only, over the full width, with the first row of the
            // middle third. Colour may therefore change from top to bottom, as in a gradient,
            // while the outline must stay straight.
            for (int y = r.h / 3; y < r.h * 2 / 3; ++y)
                for (int x = 0; x < r.w; ++x)
                    worst = std::max(worst, std::abs(at(x, y, 3) - at(x, r.h / 3, 3)));
            // Leaves room for differences of up to 3 out of 255 in a channel.
            EXPECT_LE(worst, 3) << name << " changes inside its stretched middle";
        }
        // A panel missing from every sheet would otherwise go unchecked without a word.
        EXPECT_TRUE(found) << name;
    }
}
