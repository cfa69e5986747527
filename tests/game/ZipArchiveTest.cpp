// The head archive extractor against archives written here: plain entries land whole, anything
// that could leave the folder, fill the disk or break the reader is refused without a crash.

#include <filesystem>

#include "ProfileFixture.h"
#include "game/profile/ZipArchive.h"
#include "support/TestZip.h"

namespace fs = std::filesystem;

// Writes small zip files into the test folder, damages or doctors some of them, and compares what
// the extractor leaves in "out/" with what was packed. The extract helper runs the whole open,
// unpack and close sequence with given limits, and outFiles lists the result. Tests that extract
// repeatedly empty the folder between rounds, so each listing belongs to one archive.
class ZipArchiveTest : public ProfileTest {
protected:
    // Extracts archive into dir + "out/" and answers the number of files written.
    int extract(const std::string& archive, const ZipArchive::Limits& limits = {}) {
        ZipArchive zip;
        zip.setLimits(limits);
        // -1 sets an archive that would not open apart from one that opened but gave no files,
        // which answers 0.
        if (!zip.unzipOpenFile(archive)) return -1;
        int written = zip.unzipFileToAndOverWrite(out(), true);
        zip.unzipCloseFile();
        EXPECT_FALSE(zip.isOpen());
        return written;
    }
    std::string out() const { return dir + "out/"; }
    std::vector<std::string> outFiles() const {
        std::vector<std::string> names;
        // Iterating a folder that does not exist would throw, and tests remove "out/" before
        // extracting.
        if (fs::exists(out())) {
            for (const auto& item : fs::directory_iterator(out())) names.push_back(item.path().filename());
        }
        // Directory iteration has no fixed order, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ZipArchiveTest, OnlyPlainTopLevelEntriesWithinTheLimitsAreWritten) {
    // The folder must exist before the extraction here, because an older a.png is planted in it to
    // be overwritten.
    ASSERT_TRUE(ZipArchive::createDirectory(out()));
    writeBytes(out() + "a.png", "old picture");
    // One byte over the default limit for a single entry, the smallest size that must be refused.
    const std::string big(ZipArchive::Limits().maxEntryBytes + 1, 'x');
    struct Case {
        TestZipEntry entry;
        bool written;
    } cases[] = {
        {{"a.png", "new picture"}, true},  // replaces the older file
        {{"uid_9-Z.png", std::string(5000, 'q')}, true},
        {{"empty.png", ""}, true},
        {{"../escape.png", "x"}, false},
        {{"..", "x"}, false},
        {{dir + "absolute.png", "x"}, false},
        {{"sub/inner.png", "x"}, false},
        {{"sub/", ""}, false},
        {{"back\\slash.png", "x"}, false},
        {{"sp ace.png", "x"}, false},
        {{"big.png", big}, false},
        {{"locked.png", "secret", "pw"}, false},
    };
    std::vector<TestZipEntry> entries;
    std::vector<std::string> expected;
    // The expected listing comes from the same table as the archive, so a new case needs only its
    // flag, plus the count of 3 below when it is to be written.
    for (const Case& c : cases) {
        entries.push_back(c.entry);
        if (c.written) expected.push_back(c.entry.name);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_TRUE(writeTestZip(dir + "all.zip", entries));

    EXPECT_EQ(extract(dir + "all.zip"), 3);
    EXPECT_EQ(outFiles(), expected);
    EXPECT_EQ(readBytes(out() + "a.png"), "new picture");
    EXPECT_EQ(readBytes(out() + "uid_9-Z.png"), std::string(5000, 'q'));
    // "../escape.png" taken from "out/" would land directly in dir, so that is where its absence
    // is checked.
    EXPECT_FALSE(fs::exists(dir + "escape.png"));
    EXPECT_FALSE(fs::exists(dir + "absolute.png"));
    EXPECT_TRUE(logged("entries in the zip file"));
    EXPECT_TRUE(logged("entry '../escape.png' skipped: not a plain file name"));
}

TEST_F(ZipArchiveTest, LimitsHoldForTheBytesThatReallyComeOut) {
    // An entry that claims to be small but inflates beyond the limit.
    ASSERT_TRUE(writeTestZip(dir + "liar.zip", {{"bomb.png", std::string(64 << 10, 'b')}}));
    // The archive now claims 10 bytes, well under the 16384 allowed, while the data inflates to
    // 65536. A check of the claimed size alone would let it through.
    claimUncompressedSize(dir + "liar.zip", 10);
    ZipArchive::Limits small;
    small.maxEntryBytes = 16 << 10;
    EXPECT_EQ(extract(dir + "liar.zip", small), 0);
    EXPECT_TRUE(outFiles().empty());

    // Totals and entry counts: what fits is written, in archive order.
    ASSERT_TRUE(writeTestZip(dir + "many.zip", {{"1.png", "aaaa"}, {"2.png", "bbbb"}, {"3.png", "cccc"}}));
    // Each entry holds 4 bytes. A total of 8 takes exactly two, so reaching the limit is allowed
    // and the third, making 12, is not; a total of 3 cannot take even the first.
    struct Case {
        size_t maxTotalBytes;
        size_t maxEntries;
        int written;
    } cases[] = {{100, 100, 3}, {8, 100, 2}, {100, 1, 1}, {3, 100, 0}};
    for (const Case& c : cases) {
        fs::remove_all(out());
        ZipArchive::Limits limits;
        limits.maxTotalBytes = c.maxTotalBytes;
        limits.maxEntries = c.maxEntries;
        EXPECT_EQ(extract(dir + "many.zip", limits), c.written) << c.maxTotalBytes << " " << c.maxEntries;
        EXPECT_EQ(outFiles().size(), static_cast<size_t>(c.written));
    }
}

TEST_F(ZipArchiveTest, DamagedArchivesNeverCrashNorLeaveDamagedFiles) {
    const std::string first(3000, 'f');
    const std::string second = "second picture";
    ASSERT_TRUE(writeTestZip(dir + "good.zip", {{"f.png", first}, {"s.png", second}}));
    const std::string good = readBytes(dir + "good.zip");

    EXPECT_EQ(extract(dir + "missing.zip"), -1);
    writeBytes(dir + "text.zip", "-1");
    EXPECT_EQ(extract(dir + "text.zip"), -1);
    writeBytes(dir + "empty.zip", "");
    EXPECT_EQ(extract(dir + "empty.zip"), -1);

    // Every truncation and every flipped byte: either refused, or only intact files written.
    std::vector<std::string> damaged;
    // Cuts the archive at lengths 0, 7, 14 and so on, so the empty file is among them.
    for (size_t length = 0; length < good.size(); length += 7) damaged.push_back(good.substr(0, length));
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bytes = good;
        // XOR with a non-zero value always changes the byte: 0x50 becomes 0x0a.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        damaged.push_back(bytes);
    }
    for (const std::string& bytes : damaged) {
        fs::remove_all(out());
        writeBytes(dir + "bad.zip", bytes);
        // The count is ignored on purpose: refusal and partial success are both acceptable, and
        // only the content of the files left behind is judged.
        extract(dir + "bad.zip");
        for (const std::string& name : outFiles()) {
            std::string content = readBytes(out() + name);
            // Names are damaged too sometimes; a written file still holds one entry's exact bytes.
            EXPECT_TRUE(content == first || content == second) << name;
        }
    }
}

TEST_F(ZipArchiveTest, CreateDirectoryAcceptsOnlyFolders) {
    writeBytes(dir + "plain", "x");
    // The order matters for the first two, since the second finds the folder the first made. The
    // nested path fails because its parents do not exist and are not created along the way.
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {dir + "fresh", true},  {dir + "fresh/", true},  // created, then already there
        {dir + "plain", false}, {dir + "no/such/parent", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ZipArchive::createDirectory(c.path), c.ok) << c.path;
    EXPECT_TRUE(fs::is_directory(dir + "fresh"));
}
