// Every request operation of the service client as a real server receives it: method, path,
// body, and the tag (which a failed request names in the log).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "game/common/GameSettings.h"
#include "game/online/NetworkUtil.h"
#include "game/online/ServiceRequest.h"
#include "game/profile/UserInfo.h"
#include "game/support/LoopbackServer.h"
#include "tests/wire/SampleAccount.h"
#include "wire/Des.h"

namespace {

// SetUp writes this key into the settings JSON and the upload test decrypts with it, so both sides
// must share one constant. DES takes a key of eight bytes, hence eight characters.
const char* const kDesKey = "12345678";

// Points the client singletons at a loopback server and collects the tags of failed requests. The
// singletons outlive a test, so SetUp and TearDown have to undo each other's work.
class NetworkUtilRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the path, so TearDown has to empty it.
        writable = std::filesystem::temp_directory_path() / ("netutil-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable);
        eng::FileUtils::getInstance().setWritablePath(writable.string());
        GameSettings::setJson(std::string("{\"desKey\":\"") + kDesKey + "\",\"serviceHost\":\"127.0.0.1\"}");
        // Every request fails with a server error, so the dispatch logs each one's tag.
        server.setResponder([](const RecordedRequest&) { return CannedReply{500, "", {}}; });
        NetworkUtil::getInstance()->setServiceUrl(server.url());
        // The sink captures this fixture, so it may not stay installed after the test ends. It
        // takes the lock because a line may be logged from a thread other than the test's.
        eng::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            // Matches only lines that begin with "method:" and cuts off those seven characters, so
            // "method:getHead" is stored as "getHead". Other log lines are dropped.
            if (line.rfind("method:", 0) == 0) tags.push_back(line.substr(7));
        });
    }
    // The sink goes first, since it writes into members of this fixture. The HTTP client is
    // destroyed here, while the server member still exists; members are destructed only after
    // TearDown returns.
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::HttpClient::destroyInstance();
        std::filesystem::remove_all(writable);
    }

    // Runs frames until every request sent has come back.
    void settle() {
        // The limit of 2000 frames, each with a sleep of 2 ms, gives up after some four seconds at
        // the least. A request that hangs therefore shows up in the expectations that follow
        // instead of blocking the run.
        for (int frame = 0; frame < 2000 && eng::HttpClient::getInstance()->getPendingCount() > 0; ++frame) {
            eng::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::filesystem::path writable;
    LoopbackServer server;
    std::mutex logMutex;
    // Filled by the log sink in the order the lines arrive. A test that sends several batches
    // clears it between them.
    std::vector<std::string> tags;
};

TEST_F(NetworkUtilRequestTest, FormOperationsCarryTheirBodyAndTag) {
    struct Case {
        std::function<void(NetworkUtil*)> send;
        std::string body;
        // Not always the method name: userTop is tagged with its type ("len"), userTopPos with the
        // type plus "Pos" ("lenPos"), and sendInfo with "receiveInfo".
        std::string tag;
    };
    // Bodies are compared as raw text, so the order of the fields counts and nothing is escaped:
    // the JSON of sendInfo keeps its quotes and brackets.
    const Case cases[] = {
        {[](NetworkUtil* n) { n->getUserById("u1"); }, "method=getUserById&uid=u1", "getUserById"},
        {[](NetworkUtil* n) { n->getHead("u2.png"); }, "method=getHead&uid=u2.png", "getHead"},
        {[](NetworkUtil* n) { n->getHeadZip(); }, "method=getHeadZip", "getHeadZip"},
        {[](NetworkUtil* n) { n->getVersion(); }, "method=getVersion", "getVersion"},
        {[](NetworkUtil* n) { n->saveUserPrize("u1", 12); }, "method=saveUserPrize&uid=u1&prizeId=12",
         "saveUserPrize"},
        {[](NetworkUtil* n) { n->getPrizeHistory("u1"); }, "method=getPrizeHistory&uid=u1",
         "getPrizeHistory"},
        {[](NetworkUtil* n) { n->activityInfo(); }, "method=activityInfo", "activityInfo"},
        {[](NetworkUtil* n) { n->userTop("len", "20"); }, "method=userTop&type=len&startPos=20", "len"},
        {[](NetworkUtil* n) { n->userTop("breakNum", "0"); }, "method=userTop&type=breakNum&startPos=0",
         "breakNum"},
        {[](NetworkUtil* n) { n->userTopPos("len", "u1"); }, "method=userTopPos&type=len&uid=u1", "lenPos"},
        {[](NetworkUtil* n) { n->userTopPos("breakNum", "u1"); }, "method=userTopPos&type=breakNum&uid=u1",
         "breakNumPos"},
        {[](NetworkUtil* n) { n->checkNet(); }, "method=checkNet", "checkNet"},
        {[](NetworkUtil* n) { n->topBest(); }, "method=topBest", "topBest"},
        {[](NetworkUtil* n) { n->battle("u1"); }, "method=battle&uid=u1", "battle"},
        {[](NetworkUtil* n) { n->sendInfo("{\"uid\":\"u1\",\"posXList\":[1,2]}"); },
         "method=sendInfo&infoStr={\"uid\":\"u1\",\"posXList\":[1,2]}", "receiveInfo"},
    };
    for (const Case& c : cases) {
        // Leaves only this row's tag for the comparison below, which therefore also fails on a
        // second logged request or on none.
        tags.clear();
        c.send(NetworkUtil::getInstance());
        settle();
        // The server keeps the requests of earlier rows too. Because each row settles before the
        // next is sent, the last one belongs to this row.
        const RecordedRequest seen = server.requests().back();
        EXPECT_EQ(seen.method, "POST") << c.body;
        EXPECT_EQ(seen.target, "/VurezIvered/SnakeService") << c.body;
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(tags, std::vector<std::string>{c.tag}) << c.body;
    }
}

// One callback causes two requests: a GET for the picture at the given address and a form POST for
// the account. The id and name stay in the pending fields even though both requests are answered
// with a 500.
TEST_F(NetworkUtilRequestTest, WeChatCallbackFetchesTheHeadThenTheAccount) {
    NetworkUtil* net = NetworkUtil::getInstance();
    net->wxCallBack("wx9", "Nick", server.url() + "/heads/wx9.png");
    settle();
    auto seen = server.requests();
    // Has to stop the test on failure, because the lines below index both elements.
    ASSERT_EQ(seen.size(), 2u);
    // Both go out at once; the server may see them in either order.
    if (seen[0].method != "GET") std::swap(seen[0], seen[1]);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/heads/wx9.png");
    EXPECT_EQ(seen[1].body, "method=getUserById&uid=wx9");
    EXPECT_EQ(net->pendingUid, "wx9");
    EXPECT_EQ(net->pendingName, "Nick");
    // The log order depends on which reply comes back first, so the tags are sorted; "getUserById"
    // precedes "getWXHead" because U sorts before W.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"getUserById", "getWXHead"}));
}

TEST_F(NetworkUtilRequestTest, AWeChatAnswerWithAnIdThatIsNoPlainIdSendsNothing) {
    NetworkUtil* net = NetworkUtil::getInstance();
    // An empty id, one that would add a second method field to the form body, one with a path step
    // and one with a space. The picture address is valid in every case, so the id alone must stop
    // both requests.
    for (const char* uid : {"", "wx9&method=saveUser", "../wx9", "wx 9"}) {
        net->wxCallBack(uid, "Nick", server.url() + "/heads/wx9.png");
        settle();
        EXPECT_TRUE(server.requests().empty()) << uid;
    }
}

TEST_F(NetworkUtilRequestTest, UploadsAreMultipartWithAFreshBoundary) {
    // The length is given because the bytes contain a zero; without it the string would end after
    // the first four.
    const std::string picture("\x89PNG\0\x01", 6);
    NetworkUtil::getInstance()->uploadHead("u7.png", picture.data(), picture.size());
    settle();
    RecordedRequest seen = server.requests().back();
    std::smatch match;
    // The match results point into this string and are read again further down, so it must be a
    // named variable that outlives them. A missing header gives an empty string, which the pattern
    // refuses.
    const std::string type = seen.headers["content-type"];
    ASSERT_TRUE(
        std::regex_match(type, match, std::regex("multipart/form-data; boundary=-----([0-9a-zA-Z_]{31})")))
        << type;
    EXPECT_EQ(seen.target, "/VurezIvered/PicService");
    // The boundary differs between uploads, so the expected body is rebuilt with the one captured
    // from the header. The service address is left empty because only the body is compared.
    EXPECT_EQ(seen.body, ServiceRequest::headUpload("", match[1], "u7.png", picture).body);
    EXPECT_EQ(tags, std::vector<std::string>{"uploadHead"});

    // The account goes out encrypted, as the file the game wrote beside its data.
    const UserInfo::UserData data = sampleAccount();
    // The sample account's uid is abc_123, and the encrypted file read back below is named
    // abc_123_enc.
    UserInfo::getInstance()->uid = data.uid;
    tags.clear();
    NetworkUtil::getInstance()->saveUser(data);
    settle();
    seen = server.requests().back();
    EXPECT_EQ(seen.target, "/VurezIvered/UserEncrypt");
    const std::string boundaryType = seen.headers["content-type"];
    ASSERT_TRUE(std::regex_match(boundaryType, match,
                                 std::regex("multipart/form-data; boundary=-----([0-9a-zA-Z_]{31})")));
    // Reads the ciphertext from disk, so the body check proves that the bytes sent are the bytes
    // in the file.
    const std::string fileBytes =
        eng::FileUtils::getInstance().getStringFromFile((writable / "abc_123_enc").string());
    ASSERT_FALSE(fileBytes.empty());
    EXPECT_EQ(seen.body, ServiceRequest::accountUpload("", match[1], "abc_123_enc", fileBytes).body);
    // Ties the ciphertext to the expected plain text; the body check alone would pass for any file
    // content.
    EXPECT_EQ(wire::desDecrypt(fileBytes, kDesKey), kSampleAccountUpload);
    EXPECT_EQ(tags, std::vector<std::string>{"saveUser"});
}

}  // namespace
