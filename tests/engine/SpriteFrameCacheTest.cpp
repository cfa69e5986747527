/*
 * Loads sprite sheets from a temporary directory and checks the frames they yield, the log lines
 * they cause and that broken sheets leave no frames behind. The fixture writes a good sheet and
 * its picture, points the file search at them and collects log output; the failure test derives
 * its bad sheets from the same text. The frame and texture caches are shared by the whole process,
 * so they are emptied after each test.
 */
#include <gtest/gtest.h>

#include "ImageFixture.h"
#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

using namespace eng;

namespace {

// The body frame is a trimmed one: 24x16 pixels kept of a 28x20 source, with an offset of its own.
// The picture's name occurs once in this text, which the failure test relies on when it replaces
// it.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>head01.png</key><dict>
      <key>frame</key><string>{{0,0},{32,32}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{32,32}</string>
    </dict>
    <key>body01.png</key><dict>
      <key>frame</key><string>{{32,8},{24,16}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{28,20}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,32}</string>
  </dict>
</dict></plist>)";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setSearchPaths({dir.path()});
        writeTestPng(dir.file("sheet.png"), 64, 32,
                     [](int x, int) { return x < 32 ? 0xff0000ffu : 0xff00ff00u; });
        dir.write("sheet.plist", kSheet);
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it has to be taken out before the fixture and
        // its lines are destroyed.
        setLogSink({});
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    TempDir dir;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, FramesComeWithRectOffsetAndSourceSize) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* head = cache().getSpriteFrameByName("head01.png");
    SpriteFrame* body = cache().getSpriteFrameByName("body01.png");
    ASSERT_TRUE(head && body);
    EXPECT_EQ(head->getRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(body->getRect(), Rect(32, 8, 24, 16));
    EXPECT_EQ(body->getOffset(), Vec2(1, -2));
    EXPECT_EQ(body->getOriginalSize(), Size(28, 20));
    EXPECT_EQ(head->getTexture(), body->getTexture());
    EXPECT_EQ(head->getTexture()->getPixelsWide(), 64);
    EXPECT_TRUE(lines.empty());

    EXPECT_EQ(cache().getSpriteFrameByName("tail01.png"), nullptr);
    // A miss through getSpriteFrameByName logs one line; the successful load and lookups before it
    // logged none.
    EXPECT_EQ(lines.size(), 1u);

    cache().removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache().findSpriteFrame("head01.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadSheetsLogOneLineAndAddNothing) {
    // The 9 is the length of sheet.png, so just the picture's name changes and the frame list
    // stays valid.
    dir.write("nopic.plist",
              std::string(kSheet).replace(std::string(kSheet).find("sheet.png"), 9, "gone.png"));
    dir.write("corrupt.plist", "<plist><dict><key>frames</key>");
    dir.write("noframes.plist", "<plist><dict/></plist>");
    dir.write("junkpic.png", "not a png at all");
    dir.write("junk.plist",
              std::string(kSheet).replace(std::string(kSheet).find("sheet.png"), 9, "junkpic.png"));
    for (const char* sheet :
         {"missing.plist", "nopic.plist", "corrupt.plist", "noframes.plist", "junk.plist"}) {
        // Clearing here makes the limit of one to two lines apply to each sheet separately.
        lines.clear();
        EXPECT_FALSE(cache().addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_GE(lines.size(), 1u) << sheet;
        EXPECT_LE(lines.size(), 2u) << sheet;
    }
    // Two of the bad sheets do list head01.png, so this shows that frames are not kept when their
    // picture fails to load.
    EXPECT_EQ(cache().findSpriteFrame("head01.png"), nullptr);
}
