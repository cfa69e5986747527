// The head-picture files of the local database: names from uids, saving, the default head while
// a picture is missing, the own picture's upload and the archive of all heads.

#include <filesystem>

#include "../engine/ImageFixture.h"
#include "ProfileFixture.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/TestZip.h"

namespace fs = std::filesystem;

// Adds to the profile fixture a recording head service: what the database asks for or uploads ends
// up in the lists below and no network is involved.
class HeadPictures : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The default head is a built asset, so it can only be loaded from here when the variable
        // names the folder that holds it.
        if (const char* assets = std::getenv("SNAKE_ASSETS")) {
            eng::FileUtils::getInstance().addSearchPath(std::string(assets) + "/");
        }
        // The three callbacks are, in order, the request for one picture, the request for the
        // archive of all pictures, and the upload. The upload copies its bytes by length, so the
        // pointer is not needed after the call.
        db->setHeadService({[this](const std::string& file) { headRequests.push_back(file); },
                            [this] { ++zipRequests; },
                            [this](const std::string& file, const char* bytes, size_t length) {
                                uploads.emplace_back(file, std::string(bytes, length));
                            }});
    }
    void TearDown() override {
        // The texture cache outlives a test; emptying it keeps pictures loaded by one test from
        // being found by the next.
        eng::TextureCache::getInstance().removeAllTextures();
        ProfileTest::TearDown();
    }
    eng::Texture2D* defaultHead() {
        return eng::TextureCache::getInstance().addImage(MySqlite::kDefaultHead);
    }
    std::string head(const std::string& uid) { return dir + "head/" + uid + ".png"; }

    std::vector<std::string> headRequests;
    int zipRequests = 0;
    std::vector<std::pair<std::string, std::string>> uploads;
};

TEST_F(HeadPictures, OnlyPlainUidsNameAFile) {
    struct Case {
        const char* uid;
        const char* fileName;
    } cases[] = {
        {"abc", "head/abc.png"},
        {"oX-9_z.1", "head/oX-9_z.1.png"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../db", ""},
        {"a/b", ""},
        {"/etc/x", ""},
        {"a\\b", ""},
        {"sp ace", ""},
        {"nl\n", ""},
    };
    for (const Case& c : cases) {
        // Naming, path and saving must agree on which uids are plain. Letters, digits, '-', '_'
        // and '.' pass, but "." and ".." alone do not, and neither does anything with a slash,
        // backslash, space or line break.
        EXPECT_EQ(MySqlite::getHeadFileName(c.uid), c.fileName) << c.uid;
        EXPECT_EQ(MySqlite::getHeadPath(c.uid).empty(), *c.fileName == '\0') << c.uid;
        EXPECT_EQ(db->saveOtherUserHead(c.uid, "png", 3), *c.fileName != '\0') << c.uid;
    }
    EXPECT_EQ(MySqlite::getHeadPath("abc"), head("abc"));
    // Only "abc" and "oX-9_z.1" were plain, so exactly two files may exist.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "head"), fs::directory_iterator()), 2);
    // From inside the head folder, "../db" with its ending would have landed here.
    EXPECT_FALSE(fs::exists(dir + "db.png"));
    EXPECT_TRUE(logged("saveOtherUserHead: uid is not a plain file name"));

    // A later picture replaces the older one; nothing empty is ever stored.
    EXPECT_TRUE(db->saveOtherUserHead("abc", "newer", 5));
    // The empty picture is refused before the stored file is touched, so "newer" is still there
    // afterwards.
    EXPECT_FALSE(db->saveOtherUserHead("abc", "", 0));
    EXPECT_EQ(readBytes(head("abc")), "newer");
}

TEST_F(HeadPictures, MissingPicturesShowTheDefaultAndAreAskedForOnce) {
    ASSERT_NE(defaultHead(), nullptr) << "ui/defaulthead.png missing from the built assets";
    fs::create_directories(dir + "head");
    ASSERT_TRUE(writeTestPng(head("known"), 4, 4, [](int, int) { return 0xff0000ffu; }));
    // The file exists but cannot be decoded, so a check for existence alone would not lead to the
    // default head.
    writeBytes(head("broken"), "-1");
    struct Case {
        const char* uid;
        bool ownPicture;
        const char* request;  // "" when nothing is asked of the service
    } cases[] = {
        {"known", true, ""},
        {"absent", false, "absent.png"},
        {"broken", false, "broken.png"},  // the reply will replace the damaged file
        {"../known", false, ""},          // never a file, so never asked for
    };
    for (const Case& c : cases) {
        headRequests.clear();
        // getHead() answers at once with a texture in every case of the table. When the uid is
        // plain but its picture is missing or damaged, it returns the default head and also asks
        // the service for the file.
        UserInfo::Head result = db->getHead(c.uid);
        EXPECT_EQ(result.uid, c.uid);
        ASSERT_NE(result.texture, nullptr) << c.uid;
        // Compares texture pointers: the fallback is the very object in the cache, not a second
        // copy of the default picture.
        EXPECT_EQ(result.texture == defaultHead(), !c.ownPicture) << c.uid;
        EXPECT_EQ(headRequests, *c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{})
            << c.uid;
    }
    EXPECT_EQ(db->getHead("known").texture->getPixelsWide(), 4);

    // getMySelfHead() takes no uid; it goes by the one in UserInfo, which therefore has to be set
    // first.
    UserInfo::getInstance()->uid = "known";
    auto own = db->getMySelfHead();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getContentSize(), eng::Size(4, 4));
}

TEST_F(HeadPictures, NewOwnPicturesAreSavedAndUploaded) {
    UserInfo::getInstance()->uid = "me";
    ASSERT_TRUE(writeTestPng(dir + "picked.jpg", 40, 40, [](int, int) { return 0xff00ff00u; }));
    EXPECT_EQ(db->sendHeadDataToServer(dir + "picked.jpg"), HeadImage::Refusal::NONE);
    // This overload takes a uid and raw bytes and stores them unchanged, while the one above takes
    // a path, uses the current user's uid and converts the picture first.
    db->sendHeadDataToServer("wx_1", "wechat bytes", 12);
    // The own picture is stored and sent as the head-sized copy the game made of it.
    const std::string saved = readBytes(head("me"));
    auto texture = eng::Texture2D::createWithImageData(std::vector<uint8_t>(saved.begin(), saved.end()), "me");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), HeadImage::kHeadSide);
    EXPECT_EQ(readBytes(head("wx_1")), "wechat bytes");
    using Upload = std::pair<std::string, std::string>;
    // The upload must carry the same bytes that were saved, not those of the picked file, and its
    // name ends in .png although a .jpg was picked.
    EXPECT_EQ(uploads, (std::vector<Upload>{{"me.png", saved}, {"wx_1.png", "wechat bytes"}}));

    // Nothing to read, or a uid that is not a plain name: nothing stored, nothing sent.
    uploads.clear();
    // The user is still "me" here, so only the missing file can stop this one; the last call has a
    // readable file but no uid.
    db->sendHeadDataToServer(dir + "no-such.jpg");
    db->sendHeadDataToServer("../me", "x", 1);
    UserInfo::getInstance()->uid = "";
    db->sendHeadDataToServer(dir + "picked.jpg");
    EXPECT_TRUE(uploads.empty());
    EXPECT_FALSE(fs::exists(dir + "me.png"));
}

TEST_F(HeadPictures, TheArchiveOfAllHeadsFillsTheHeadFolder) {
    db->updateAllOtherUserHead();
    EXPECT_EQ(zipRequests, 1);

    ASSERT_TRUE(db->saveOtherUserHead("a", "old a", 5));
    ASSERT_TRUE(db->saveOtherUserHead("keep", "kept", 4));
    ASSERT_TRUE(
        writeTestZip(dir + "reply.zip", {{"a.png", "new a"}, {"b.png", "new b"}, {"../up.png", "x"}}));
    std::string reply = readBytes(dir + "reply.zip");
    // The reply is stored under the fixed archive name first, and unZip() then reads it from
    // there, so the two calls need this order.
    ASSERT_TRUE(db->saveHeadZip(MySqlite::kHeadZipName, reply.data(), reply.size()));
    // Entries replace or add single files: "a" is overwritten, "b" is new and "keep" stays. The
    // entry that points out of the folder is skipped without making the whole call fail.
    EXPECT_TRUE(db->unZip(MySqlite::kHeadZipName));
    EXPECT_TRUE(logged("external file path = " + dir + "allhead.zip"));
    EXPECT_EQ(readBytes(head("a")), "new a");
    EXPECT_EQ(readBytes(head("b")), "new b");
    EXPECT_EQ(readBytes(head("keep")), "kept");
    EXPECT_FALSE(fs::exists(dir + "up.png"));

    // A reply that is no archive changes nothing; names that are not plain are refused.
    ASSERT_TRUE(db->saveHeadZip(MySqlite::kHeadZipName, "-1", 2));
    EXPECT_FALSE(db->unZip(MySqlite::kHeadZipName));
    EXPECT_EQ(readBytes(head("a")), "new a");
    EXPECT_FALSE(db->saveHeadZip("../x.zip", "z", 1));
    EXPECT_FALSE(db->unZip("../reply.zip"));
    EXPECT_FALSE(fs::exists(dir + "../x.zip"));
}
