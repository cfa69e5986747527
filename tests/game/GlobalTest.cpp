/*
 * Exercises the static helpers of Global and, beside them, the uid maker and the scrambler of
 * MySqlite: clock texts, date comparison, text cutting, captions, random numbers, encryption, node
 * trees, picture scaling and the toast. Plain tests need nothing but the call under test, while
 * those on ProfileTest use its folder, settings and captured log, and those on WidgetTest its
 * running scene. The clock is shared by the whole process, so a test that fixes it switches back
 * to the system clock once its clock-dependent calls are done.
 */
#include <fstream>
#include <set>

#include "ProfileFixture.h"
#include "TestClock.h"
#include "WidgetFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "game/common/Global.h"

TEST(GlobalTime, TextsOfAFixedClock) {
    // The extra quarter second must vanish: the texts and getCurrentSec() all report the whole
    // second 09:03:07.
    eng::Clock::useFixedClock(localEpoch(2026, 1, 5, 9, 3, 7) + 0.25);
    EXPECT_EQ(Global::getCurrentDate(), "20260105");
    EXPECT_EQ(Global::getCurrentTimeHorizontal(), "2026-01-05");
    EXPECT_EQ(Global::getCompleteCurrentTime(), "2026-01-05 09:03:07");
    EXPECT_TRUE(Global::isDateToday("2026-01-05"));
    // The date is matched in its zero-padded form, so "2026-1-5" is not today although it names
    // the same day.
    EXPECT_FALSE(Global::isDateToday("2026-1-5"));
    EXPECT_EQ(Global::getCurrentSec(), static_cast<unsigned>(localEpoch(2026, 1, 5, 9, 3, 7)));
    eng::Clock::useFixedClock(localEpoch(2026, 11, 25, 23, 59, 58));
    EXPECT_EQ(Global::getCompleteCurrentTime(), "2026-11-25 23:59:58");
    eng::Clock::useSystemClock();
    EXPECT_EQ(Global::getTimeFormat(7), "07");
    EXPECT_EQ(Global::getTimeFormat(12), "12");
}

TEST(GlobalTime, CompareDate) {
    struct Case {
        const char* first;
        const char* second;
        int expected;
    } cases[] = {
        {"2026-05-06 07:08:10", "2026-05-06 07:08:09", 1},
        {"2026-05-06 07:08:09", "2026-05-06 07:08:10", -1},
        {"2026-05-06 07:08:09", "2026-05-06 07:08:09", 0},
        {"2026-5-6 7:8:9", "2026-05-06 07:08:09", 0},  // one-digit fields read the same
        {"2027-01-01 00:00:00", "2026-12-31 23:59:59", 1},
        {"2026-05-06 07:08:099", "2026-05-06 07:08:09", 0},  // only two characters of a field count
        {"", "2026-05-06 07:08:09", -1},                     // unreadable text never crashes
    };
    // Fields are compared as numbers from the year down, each read from at most two characters
    // after the year. The seconds "099" are therefore read as "09", which is 9 and equal to the
    // other side, and "7:8:9" equals "07:08:09". Empty text sorts before a real date.
    for (const Case& c : cases) EXPECT_EQ(Global::compareDate(c.first, c.second), c.expected) << c.first;
    EXPECT_EQ(Global::convertTimeToInt("07"), 7);
    EXPECT_EQ(Global::convertTimeToInt("12"), 12);
    EXPECT_EQ(Global::convertTimeToInt("x"), 0);
}

TEST(GlobalText, CutStr) {
    struct Case {
        const char* text;
        const char* begin;
        const char* end;
        const char* expected;
    } cases[] = {
        {"a=1&x=42&b", "x=", "&", "42"},
        {"a=1&x=42&b", "y=", "&", ""},
        {"a=1&x=42", "x=", "&", ""},
        {"filename=abc.png", "filename=", ".png", "abc"},
    };
    // The result is what lies between the first marker and the next end marker: in "a=1&x=42&b"
    // the text after "x=" runs up to "&" and gives "42". If either marker is missing the result is
    // empty, so "a=1&x=42" yields nothing instead of the rest of the text.
    for (const Case& c : cases) EXPECT_EQ(Global::getCutStr(c.text, c.begin, c.end), c.expected) << c.text;
}

TEST_F(ProfileTest, ReadXmlFindsTheFirstMatchingCaption) {
    // This has to run before the search path is added below, while no desc.xml can be found; a
    // missing table reads as an empty caption.
    EXPECT_EQ(Global::readXml(1), "");  // no caption table at all
    std::string assets = dir + "captions/";
    std::filesystem::create_directories(assets);
    std::ofstream(assets + "desc.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>id</key><integer>10</integer><key>content</key><string>游客</string></dict>
  <dict><key>id</key><integer>3</integer><key>content</key><string>first</string></dict>
  <dict><key>id</key><integer>3</integer><key>content</key><string>second</string></dict>
</array></plist>)";
    eng::FileUtils::getInstance().addSearchPath(assets);
    EXPECT_EQ(Global::readXml(10), "游客");
    // Two entries carry id 3; the one that stands first in the file wins. An id without an entry
    // gives empty text.
    EXPECT_EQ(Global::readXml(3), "first");
    EXPECT_EQ(Global::readXml(4), "");
}

TEST(GlobalRandom, IntegerBounds) {
    Global::setSrand();
    EXPECT_EQ(Global::randInt(5, 5), 5);
    // Equal bounds return that bound, while reversed bounds return -1, which a caller with a
    // negative range could not tell from a drawn number.
    EXPECT_EQ(Global::randInt(6, 5), -1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for integers, so the span 5 to 6 holds only 5. The float
        // version is checked with both ends allowed.
        EXPECT_EQ(Global::randInt(5, 6), 5);
        int v = Global::randInt(1, 8);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 8);
        seen.insert(v);
        float f = Global::randFloat(400.0f, 900.0f);
        ASSERT_GE(f, 400.0f);
        ASSERT_LE(f, 900.0f);
    }
    // randInt(1, 8) can give 1 to 7, seven values. With 2000 draws, the chance that an even
    // generator misses one of them is negligible.
    EXPECT_EQ(seen.size(), 7u);
    // The span is 4294967294, which does not fit a 32-bit int, so the width has to be computed in
    // a wider or unsigned type.
    EXPECT_GE(Global::randInt(-2147483647, 2147483647), -2147483647);  // no overflow on a wide span
}

TEST(GlobalRandom, SameMillisecondSameSequence) {
    // The uid depends on the clock at millisecond resolution: both calls at .1234 fall into
    // millisecond 123 and agree, and the step of 0.001 moves the third to 124. Code that needs two
    // different uids must not ask twice within one millisecond.
    eng::Clock::useFixedClock(1700000000.1234);
    std::string first = MySqlite::createVisitorUid();
    std::string second = MySqlite::createVisitorUid();
    eng::Clock::advance(0.001);
    std::string third = MySqlite::createVisitorUid();
    eng::Clock::useSystemClock();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    ASSERT_EQ(first.size(), 31u);
    // These characters are all ones that a head file name accepts, so a visitor's uid can name a
    // picture file.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"),
              std::string::npos);
}

TEST(GlobalDes, BlocksKnownAnswerAndRoundTrip) {
    const std::string key = testkeys::kDes;
    EXPECT_EQ(Global::desEncrypt("abc", key), std::string("\xc2\x4b\x98\xfa\xd5\xc0\x58\x0e", 8));
    // Padding is added even when the text already fills its blocks: 0 bytes become 8 and 16 become
    // 24. That lets decryption tell how many bytes to take off the end.
    EXPECT_EQ(Global::desEncrypt("", key).size(), 8u);
    EXPECT_EQ(Global::desEncrypt(std::string(16, 'q'), key).size(), 24u);
    // The explicit length keeps the embedded zeros. Data that contains or ends in such bytes must
    // come back whole, so padding may not be found by trimming zeros.
    std::string withZeros("a\0b\0\0\xff", 6);
    EXPECT_EQ(Global::desDecrypt(Global::desEncrypt(withZeros, key), key), withZeros);
}

TEST_F(ProfileTest, ScrambleUsesTheKeyFromTheSettings) {
    // Scrambling is an XOR with the key, so applying it a second time restores the text; there is
    // no separate reverse call.
    EXPECT_EQ(MySqlite::encryData(MySqlite::encryData("0")), "0");
    std::string text(40, 'z');
    std::string scrambled = MySqlite::encryData(text);
    ASSERT_EQ(scrambled.size(), 40u);
    const std::string key = testkeys::kScramble;
    for (size_t i = 0; i < text.size(); ++i) {
        // The key repeats after 32 bytes. The text has 40, so bytes 32 to 39 meet key bytes 0 to 7
        // again and the wrap is covered.
        EXPECT_EQ(scrambled[i], static_cast<char>('z' ^ key[i % 32])) << i;
    }
    EXPECT_EQ(MySqlite::encryData(scrambled), text);
}

TEST_F(ProfileTest, EncryptedFileRoundTripAndUnsafeNames) {
    UserInfo* user = UserInfo::getInstance();
    user->uid = "abcXYZ_09";
    // The zero byte in the middle shows that file and decryption work by length; anything that
    // stopped at a terminator would lose "tail".
    const std::string account = std::string("{\"uid\":\"abcXYZ_09\"}") + std::string(1, '\0') + "tail";
    Global::genEncryptFile(account);
    std::string bytes = eng::FileUtils::getInstance().getStringFromFile(dir + "abcXYZ_09_enc");
    EXPECT_EQ(bytes.size() % 8, 0u);
    EXPECT_EQ(Global::decryptFile(bytes.data(), bytes.size()), account);
    // The new content is shorter than the old, so blocks left over from the first file would spoil
    // the decrypted text.
    Global::genEncryptFile("shorter");  // replaces the earlier file
    bytes = eng::FileUtils::getInstance().getStringFromFile(dir + "abcXYZ_09_enc");
    EXPECT_EQ(Global::decryptFile(bytes.data(), bytes.size()), "shorter");

    // The uid is part of the file name, so one that holds a slash or is empty must yield no path
    // at all and only a log line.
    for (const char* unsafe : {"../escape", "", "a/b"}) {
        user->uid = unsafe;
        logLines.clear();
        Global::genEncryptFile("x");
        EXPECT_TRUE(logged("open encfile error")) << unsafe;
        EXPECT_EQ(Global::getEncryptFilePath(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "../escape_enc"));
}

TEST(GlobalNodes, PauseAndResumeReachTheWholeTree) {
    auto root = eng::Node::create();
    auto child = eng::Node::create();
    auto grandchild = eng::Node::create();
    child->addChild(grandchild);
    root->addChild(child);
    Global::pause(root.get());
    // The grandchild sits two levels down, so handling only the direct children of the root would
    // fail here.
    EXPECT_TRUE(root->isPaused() && child->isPaused() && grandchild->isPaused());
    Global::resume(root.get());
    EXPECT_FALSE(root->isPaused() || child->isPaused() || grandchild->isPaused());
}

TEST(GlobalNodes, PictureFitting) {
    auto picture = eng::Node::create();
    picture->setContentSize(eng::Size(200, 100));
    // setScale keeps the proportions: 200 x 100 in a 100 x 100 box gets 100 / 200 = 0.5 on both
    // axes and shows as 100 x 50.
    Global::setScale(picture.get(), eng::Size(100, 100));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.5f);
    // setHeadScale treats the axes apart, 100 / 200 = 0.5 and 100 / 100 = 1, so it fills the box
    // and may distort. Both work from the content size, so the scale set before does not add up
    // with the new one.
    Global::setHeadScale(picture.get(), eng::Size(100, 100));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
    auto empty = eng::Node::create();
    Global::setScale(empty.get(), eng::Size(100, 100));  // no division by zero
    EXPECT_FLOAT_EQ(empty->getScale(), 1.0f);
}

TEST_F(WidgetTest, ToastSitsMidScreenGrowsWithItsTextAndRemovesItself) {
    addFrame("point01.png", 30, 30);
    Global::showInfo("short");
    // The space between the two runs gives the label a place to break the line once it is limited
    // to 900 points.
    Global::showInfo(std::string(40, 'W') + " " + std::string(40, 'W'));  // far wider than 900 points
    std::vector<eng::Node*> toasts;
    for (const auto& child : scene->getChildren()) {
        if (child->getTag() == 1001) toasts.push_back(child.get());
    }
    ASSERT_EQ(toasts.size(), 2u);
    for (eng::Node* toast : toasts) {
        EXPECT_EQ(toast->getLocalZOrder(), 1001);
        EXPECT_EQ(toast->getPosition(), eng::Vec2(960, 540));
        auto* label = dynamic_cast<eng::Label*>(toast->getChildren().front().get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), eng::Color3B(255, 222, 84));
        eng::Size text = label->getContentSize();
        // The box follows its label, with 60 points added to the width and 35 to the height, so it
        // must be sized after the text has been wrapped.
        EXPECT_EQ(toast->getContentSize(), eng::Size(text.width + 60, text.height + 35));
        EXPECT_LE(text.width, 900.0f);
    }
    float shortHeight = toasts[0]->getContentSize().height;
    EXPECT_GE(toasts[1]->getContentSize().height, shortHeight + 80);  // at least one more line
    // At 60 frames a second 150 frames make 2.5 s; the one on top lets the removal at the end of
    // the fade take place.
    frames(151);                                                      // 2.5 s of fading
    for (const auto& child : scene->getChildren()) EXPECT_NE(child->getTag(), 1001);
}
