// Head pictures through the real server: upload, single download with its file name, the archive.
#include <minizip/unzip.h>

#include <fstream>
#include <map>

#include "ServiceFixture.h"

using namespace testing_service;

namespace {

// Every entry of a zip archive held in bytes, by name.
std::map<std::string, std::string> unzipAll(const std::string& bytes, const std::filesystem::path& scratch) {
    std::string path = (scratch / "all.zip").string();
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before
    // unzOpen reads them by path. Each call overwrites the same all.zip.
    std::ofstream(path, std::ios::binary) << bytes;
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen(path.c_str());
    // A reply that is no archive, such as "-1", gives an empty map, and the caller's comparison
    // then fails and shows it.
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info info;
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the entry's header so that one read takes the whole picture, zero bytes
        // included.
        std::string data(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(zip);
        entries[name] = data;
    }
    unzClose(zip);
    return entries;
}

// Stores a head with the operator command, beside the running service; its exit status.
int addHeadByCommand(const std::string& uid, const std::string& bytes, const std::filesystem::path& data) {
    auto file = data / (uid + "-command.png");
    std::ofstream(file, std::ios::binary) << bytes;
    // The command opens the data folder from its own process, and runCommand returns only after it
    // has ended, so a request made next comes after the write.
    return runCommand("head-add --uid " + uid + " --file " + file.string() + " --data " + data.string()).status;
}

wire::AccountRecord accountOf(const std::string& uid) {
    wire::AccountRecord r;
    r.uid = uid;
    r.name = uid;
    return r;
}

}  // namespace

TEST_F(ServiceTest, HeadUploadThenSingleDownloadAndArchive) {
    // The lengths 8 and 9 are given because the second part holds a zero byte, where a plain C
    // string would end after "one". The line break and two dashes look like the start of a
    // multipart boundary, so a parser that cuts there would shorten the picture.
    const std::string png1 = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("one\0\r\n--x", 9);
    const std::string png2 = std::string("\x89PNG\r\n\x1a\n", 8) + "second picture";
    ASSERT_EQ(uploadAccount(accountOf("alice")), "1");
    ASSERT_EQ(uploadAccount(accountOf("bob_2")), "1");
    ASSERT_EQ(uploadHead("alice.png", png1), "1");
    ASSERT_EQ(uploadHead("bob_2.png", png2), "1");

    auto one = client->form("method=getHead&uid=alice.png");
    EXPECT_EQ(one.body, png1);
    EXPECT_NE(one.header("Content-Disposition").find("filename=alice.png"), std::string::npos);

    auto all = unzipAll(form("method=getHeadZip"), dir.path);
    EXPECT_EQ(all, (std::map<std::string, std::string>{{"alice.png", png1}, {"bob_2.png", png2}}));

    ASSERT_EQ(uploadHead("alice.png", png2), "1");  // a new picture replaces the old
    EXPECT_EQ(client->form("method=getHead&uid=alice.png").body, png2);
    // The archive was already fetched once above, so a stale copy of it would still hold png1
    // here.
    all = unzipAll(form("method=getHeadZip"), dir.path);
    EXPECT_EQ(all, (std::map<std::string, std::string>{{"alice.png", png2}, {"bob_2.png", png2}}));
}

TEST_F(ServiceTest, HeadsAreKeptOnlyForAccountsAndOnlyPictureSized) {
    // The fixture's 256 KiB upload limit would refuse even the largest picture, 512 KiB. At 2 MiB
    // the whole request fits, so the 413 for one byte more comes from the limit on the picture
    // itself. The restart is needed because startService reads uploadLimit; the data folder stays
    // the same.
    uploadLimit = 2 << 20;
    restartService();
    ASSERT_EQ(uploadAccount(accountOf("alice")), "1");
    const std::string biggest(512 * 1024, 'p');
    struct Case {
        const char* what;
        std::string file;
        std::string bytes;
        int status;
    } cases[] = {
        {"a picture of the largest size", "alice.png", biggest, 200},
        {"one byte more", "alice.png", biggest + "p", 413},
        {"a picture of nobody", "nobody.png", "PNG", 404},
    };
    std::string rand = "k0k1k2k3";
    for (const auto& c : cases) {
        auto reply = client->post(svc::Api::kHeadPath.data(),
                                  gameMultipart(rand, "headData", c.file, "image/png", c.bytes, true),
                                  boundaryType(rand));
        EXPECT_EQ(reply.status, c.status) << c.what;
    }
    // A picture stored for nobody by other means (an operator, an older service) is not served.
    ASSERT_EQ(addHeadByCommand("ghost", "GHOST", dir.path), 0);
    // The refused larger upload had the same file name, so this also shows that it did not replace
    // the stored picture.
    EXPECT_EQ(client->form("method=getHead&uid=alice.png").body, biggest);
    EXPECT_EQ(form("method=getHead&uid=nobody.png"), "-1");
    EXPECT_EQ(form("method=getHead&uid=ghost.png"), "-1");
    EXPECT_EQ(unzipAll(form("method=getHeadZip"), dir.path),
              (std::map<std::string, std::string>{{"alice.png", biggest}}));
}

// The archive is built once per change of the heads, also a change made by another process.
TEST_F(ServiceTest, ArchiveFollowsAHeadStoredByAnOperatorCommand) {
    ASSERT_EQ(uploadAccount(accountOf("alice")), "1");
    ASSERT_EQ(uploadHead("alice.png", "FIRST"), "1");
    // This first download makes the service build the archive; without it the second download
    // would have no older archive to be wrongly answered from.
    EXPECT_EQ(unzipAll(form("method=getHeadZip"), dir.path),
              (std::map<std::string, std::string>{{"alice.png", "FIRST"}}));
    ASSERT_EQ(addHeadByCommand("alice", "SECOND", dir.path), 0);
    EXPECT_EQ(unzipAll(form("method=getHeadZip"), dir.path),
              (std::map<std::string, std::string>{{"alice.png", "SECOND"}}));
}
