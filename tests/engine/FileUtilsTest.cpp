/*
 * Exercises the engine's file lookup, reading, writing and property-list parsing, plus the
 * conversions of its Value type. The file tests share the one FileUtils singleton, so the fixture
 * saves its search paths, points them at two temporary directories and puts the old paths back
 * afterwards. Logging is checked by swapping in a sink that collects lines while a capture object
 * lives. The conversion test touches no files and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PropertyList.h"
#include "engine/base/Log.h"

using namespace eng;

namespace {

// Collects log lines for the duration of a test.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink holds a pointer to this object, so the destructor has to replace it before
        // lines goes away.
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = files().getSearchPaths();
        // dirA is listed first, so it wins when both directories hold a file of the same name.
        files().setSearchPaths({dirA.path(), dirB.path()});
    }
    void TearDown() override { files().setSearchPaths(saved_); }
    FileUtils& files() { return FileUtils::getInstance(); }

    TempDir dirA, dirB;
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    dirA.write("only-a.txt", "A");
    dirB.write("only-b.txt", "B");
    dirA.write("both.txt", "from A");
    dirB.write("both.txt", "from B");

    EXPECT_EQ(files().fullPathForFilename("only-b.txt"), dirB.file("only-b.txt"));
    EXPECT_EQ(files().getStringFromFile("both.txt"), "from A");
    // A full path bypasses the search order: dirB's copy is read although dirA has one too.
    EXPECT_EQ(files().getStringFromFile(dirB.file("both.txt")), "from B");
    EXPECT_EQ(files().fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files().isFileExist("missing.txt"));
    EXPECT_TRUE(files().getDataFromFile("missing.txt").empty());
    // A directory is not a file.
    EXPECT_EQ(files().fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndCreateWritableDir) {
    std::string saved = files().getWritablePath();
    files().setWritablePath(dirA.file("nested/deeper"));
    std::string writable = files().getWritablePath();
    EXPECT_EQ(writable.back(), '/');
    EXPECT_TRUE(files().isDirectoryExist(writable));

    std::vector<uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(files().writeDataToFile(bytes, writable + "blob"));
    EXPECT_EQ(files().getDataFromFile(writable + "blob"), bytes);
    // Same name as before, so reading back exactly "short" shows that nothing of the 4 old bytes
    // remains.
    ASSERT_TRUE(files().writeStringToFile("short", writable + "blob"));
    EXPECT_EQ(files().getStringFromFile(writable + "blob"), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writable), {}), 1);  // no temporary left

    LogCapture capture;
    // The parent directories do not exist and the write does not create them: it fails and logs a
    // single line.
    EXPECT_FALSE(files().writeStringToFile("x", dirA.file("no/such/dir/file")));
    EXPECT_EQ(capture.lines.size(), 1u);
    files().setWritablePath(saved);
}

TEST_F(FileUtilsTest, ReadsPropertyListTypes) {
    dirA.write("all.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>蛇</string>
  <key>count</key><integer>42</integer>
  <key>ratio</key><real>0.25</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>inner</key><dict><key>size</key><string>{64,32}</string></dict>
</dict></plist>)");
    ValueMap map = files().getValueMapFromFile("all.plist");
    EXPECT_EQ(map["name"].asString(), "蛇");
    EXPECT_EQ(map["count"].asInt(), 42);
    EXPECT_FLOAT_EQ(map["ratio"].asFloat(), 0.25f);
    EXPECT_TRUE(map["yes"].asBool());
    EXPECT_FALSE(map["no"].asBool());
    ASSERT_EQ(map["list"].asValueVector().size(), 3u);
    EXPECT_EQ(map["list"].asValueVector()[1].asString(), "two");
    EXPECT_EQ(map["list"].asValueVector()[2].getType(), Value::Type::MAP);
    EXPECT_EQ(map["inner"].asValueMap().at("size").asString(), "{64,32}");
    // A dictionary is not an array.
    EXPECT_TRUE(files().getValueVectorFromFile("all.plist").empty());
}

TEST_F(FileUtilsTest, BadPropertyListsLogOneLineAndGiveEmpty) {
    // A null second entry means the file is not created at all; an empty string creates a file of
    // zero bytes.
    const char* cases[][2] = {
        {"missing.plist", nullptr},
        {"broken.plist", "<plist><dict><key>a</key>"},
        {"notplist.plist", "<html></html>"},
        {"empty.plist", ""},
    };
    for (auto& c : cases) {
        if (c[1]) dirA.write(c[0], c[1]);
        // Made anew for each case, after the file is written, so the count of 1 belongs to this
        // read alone.
        LogCapture capture;
        EXPECT_TRUE(files().getValueMapFromFile(c[0]).empty()) << c[0];
        EXPECT_EQ(capture.lines.size(), 1u) << c[0];
    }
}

TEST(ValueConversions, NumbersAndStringsConvert) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_EQ(Value(true).asInt(), 1);
    // The fraction is cut off, not rounded: 3.9 gives 3.
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_EQ(Value(ValueMap{}).asInt(), 0);
    EXPECT_TRUE(Value().asValueMap().empty());
    Value a(ValueMap{{"k", Value(ValueVector{Value(1)})}});
    Value b = a;  // deep copy
    // The inner vector of b grows to 2 elements; a must still hold 1, which also makes the two
    // unequal.
    b.asValueMap()["k"].asValueVector().push_back(Value(2));
    EXPECT_EQ(a.asValueMap().at("k").asValueVector().size(), 1u);
    EXPECT_NE(a, b);
}
