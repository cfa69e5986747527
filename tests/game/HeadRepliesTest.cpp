// The service client's head replies through the real HTTP client and a local server: a picture
// lands under the uid of its header, an archive fills the head folder, "-1" stores nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "game/common/GameSettings.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/support/LoopbackServer.h"
#include "game/support/TestZip.h"

namespace {

namespace fs = std::filesystem;

// Runs NetworkUtil, the HTTP client and the database together against a server on this machine. A
// test sets the reply with answer(), starts a request and calls settle() before it looks at the
// files.
class HeadRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        writable = fs::temp_directory_path() / ("headreplies-" + std::to_string(::getpid()));
        fs::remove_all(writable);
        fs::create_directories(writable);
        eng::FileUtils::getInstance().setWritablePath(writable.string());
        GameSettings::setJson("{\"desKey\":\"12345678\",\"serviceHost\":\"127.0.0.1\"}");
        server.setResponder([this](const RecordedRequest& request) {
            // The reply is set by the test and read while a request is being served, so both sides
            // take the lock.
            std::lock_guard<std::mutex> lock(mutex);
            // The WeChat picture is the only GET; its account lookup finds nothing here.
            if (request.method == "GET") return CannedReply{200, "wechat picture", {}};
            return reply;
        });
        NetworkUtil::getInstance()->setServiceUrl(server.url());
    }
    void TearDown() override {
        // The client is shut down while the server and the reply still exist; the fixture's
        // members are destroyed only after TearDown().
        eng::HttpClient::destroyInstance();
        fs::remove_all(writable);
    }
    void answer(CannedReply canned) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = std::move(canned);
    }
    // Replies are handled on the main thread, so the loop has to be driven until no request is
    // pending. The limit of 3000 rounds at 2 ms is at least 6 s, after which the test goes on and
    // its checks fail instead of hanging.
    void settle() {
        for (int frame = 0; frame < 3000 && eng::HttpClient::getInstance()->getPendingCount() > 0; ++frame) {
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more round runs work that was queued when the last request stopped counting as
        // pending.
        eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    std::string head(const std::string& uid) const { return (writable / "head" / (uid + ".png")).string(); }

    fs::path writable;
    LoopbackServer server;
    std::mutex mutex;
    CannedReply reply;
};

TEST_F(HeadRepliesTest, PicturesAreStoredUnderTheUidOfTheirHeader) {
    struct Case {
        const char* disposition;
        const char* body;
        const char* storedUid;  // "" when nothing may be stored
    } cases[] = {
        {"attachment; filename=abc.png", "picture", "abc"},
        {"attachment; filename=../abc.png", "escape", ""},
        {"attachment; filename=none.png", "-1", ""},
    };
    for (const Case& c : cases) {
        // Without this the file of the first case would still be there when the later ones check
        // that nothing was stored.
        fs::remove_all(writable / "head");
        answer({200, c.body, {{"Content-Disposition", c.disposition}}});
        // The request names abc.png in all cases; where the picture lands is decided by the
        // reply's header alone.
        NetworkUtil::getInstance()->getHead("abc.png");
        settle();
        if (*c.storedUid) {
            EXPECT_EQ(readBytes(head(c.storedUid)), c.body) << c.disposition;
        } else {
            // The head folder itself may have been created, as long as no file is in it.
            EXPECT_FALSE(fs::exists(writable / "head") && !fs::is_empty(writable / "head")) << c.disposition;
        }
        // This is where "../abc.png" would end up if the header's name were joined to the head
        // folder unchecked.
        EXPECT_FALSE(fs::exists(writable / "abc.png"));
    }
}

TEST_F(HeadRepliesTest, TheArchiveOfAllHeadsIsSavedAndExtracted) {
    const std::string archive = (writable / "reply.zip").string();
    ASSERT_TRUE(writeTestZip(archive, {{"u1.png", "one"}, {"u2.png", "two"}}));
    answer({200, readBytes(archive), {{"Content-Disposition", "attachment; filename=allhead.zip"}}});
    // One call covers the whole path: the archive is fetched, saved and extracted without a
    // further step by the caller.
    NetworkUtil::getInstance()->getHeadZip();
    settle();
    EXPECT_EQ(readBytes(head("u1")), "one");
    EXPECT_EQ(readBytes(head("u2")), "two");

    // "-1": nobody has a picture yet; the archive of the last time stays.
    answer({200, "-1", {}});
    NetworkUtil::getInstance()->getHeadZip();
    settle();
    // The reply must be recognised before saving, since the database would store "-1" over the
    // good archive.
    EXPECT_EQ(readBytes((writable / MySqlite::kHeadZipName).string()), readBytes(archive));
}

TEST_F(HeadRepliesTest, TheWeChatPictureBecomesThatAccountsHeadAndIsUploaded) {
    std::vector<std::string> uploads;
    MySqlite::getInstance()->setHeadService(
        {nullptr, nullptr, [&uploads](const std::string& file, const char* bytes, size_t length) {
             uploads.push_back(file + ":" + std::string(bytes, length));
         }});
    // Only the account lookup gets this 404, as the responder answers GET with the picture. A
    // failed lookup must not stop the picture from being fetched.
    answer({404, "", {}});
    NetworkUtil::getInstance()->wxCallBack("wx_7", "Nick", server.url() + "/head/wx.png");
    settle();
    // The callback refers to the local list, and the database object outlives this test, so the
    // callback has to go before the list does.
    MySqlite::getInstance()->setHeadService({});
    // The text is no image, yet it is stored and uploaded as received: this way in does not pass
    // through the conversion used for picked files.
    EXPECT_EQ(readBytes(head("wx_7")), "wechat picture");
    EXPECT_EQ(uploads, std::vector<std::string>{"wx_7.png:wechat picture"});
}

}  // namespace
