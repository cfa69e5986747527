// The HTTP layer against hostile and sloppy clients, over raw loopback connections: chunk
// framing without end, heads that never finish, more connections than allowed, HEAD and other
// methods; and the headers every reply carries.
#include <sqlite3.h>
#include <sys/resource.h>

#include <array>
#include <fstream>
#include <regex>
#include <thread>

#include "RawConnection.h"
#include "ServiceFixture.h"

using namespace testing_service;

namespace {

const std::string kChunkedHead =
    "POST /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";

}  // namespace

TEST_F(ServiceTest, ChunkFramingWithoutEndIsRefusedWithinTheLimits) {
    struct Case {
        const char* what;
        std::string start;  // after the head
        char filler;        // then sent without end
    } cases[] = {
        {"a chunk size of leading zeros", "", '0'},
        {"a chunk extension", "5;name=", 'v'},
        {"a trailer field", "0\r\nX-Trailer: ", 't'},
    };
    const std::string block(64 * 1024, ' ');
    for (const auto& c : cases) {
        RawConnection raw(service->port());
        raw.send(kChunkedHead + c.start);
        // Sixty-four times the form limit: read and kept before, until the process grew huge.
        const std::string filler(block.size(), c.filler);
        for (int i = 0; i < 64 && raw.send(filler); ++i) {
        }
        std::string reply = raw.readToEnd();
        EXPECT_FALSE(raw.timedOut) << c.what;
        EXPECT_TRUE(reply.rfind("HTTP/1.1 413", 0) == 0 || reply.rfind("HTTP/1.1 400", 0) == 0)
            << c.what << ": " << reply.substr(0, 40);
        EXPECT_EQ(form("method=checkNet"), "A") << "still serving after " << c.what;
    }
    // Chunked requests within the limits are read as ever.
    RawConnection raw(service->port());
    raw.send("POST /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
             "Transfer-Encoding: chunked\r\n\r\nf\r\nmethod=checkNet\r\n0\r\n\r\n");
    std::string reply = raw.readToEnd();
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 1), "A");
}

TEST_F(ServiceTest, HeadRepliesHaveNoBodyAndRefusedMethodsNameTheAllowedOne) {
    struct Case {
        const char* request;
        const char* body;  // what follows the reply head
    } cases[] = {
        {"HEAD /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\n\r\n", ""},
        {"GET /VurezIvered/SnakeService HTTP/1.1\r\nHost: x\r\n\r\n", "-1"},
        {"PUT /VurezIvered/UserEncrypt HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "-1"},
    };
    for (const auto& c : cases) {
        RawConnection raw(service->port());
        raw.send(c.request);
        std::string reply = raw.readToEnd();
        size_t end = reply.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << c.request;
        std::string head = reply.substr(0, end + 2);
        EXPECT_EQ(head.rfind("HTTP/1.1 405", 0), 0u) << head;
        EXPECT_NE(head.find("\r\nAllow: POST\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("\r\nContent-Length: 2\r\n"), std::string::npos) << head;
        EXPECT_EQ(reply.substr(end + 4), c.body) << c.request;
    }
}

TEST_F(ServiceTest, EveryReplyCarriesADate) {
    const std::regex httpDate(R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT)");
    struct Case {
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {svc::Api::kFormPath.data(), "method=checkNet", 200},
        {svc::Api::kFormPath.data(), "method=getVersion", 200},
        {svc::Api::kFormPath.data(), "method=getHead&uid=nobody.png", 404},
        {svc::Api::kFormPath.data(), "method=nothing", 400},
        {svc::Api::kFormPath.data(), std::string(70000, 'x'), 413},
        {"/elsewhere", "method=checkNet", 404},
    };
    for (const auto& c : cases) {
        auto reply = client->post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 30);
        EXPECT_TRUE(std::regex_match(reply.header("Date"), httpDate))
            << c.body.substr(0, 30) << ": '" << reply.header("Date") << "'";
    }
}

class SlowClientTest : public ServiceTest {
protected:
    void adjust(svc::Settings& s) override {
        s.headerTimeoutSeconds = 1;
        s.idleTimeoutSeconds = 3600;  // only the header time-out can end these connections
        s.maxConnections = 3;
    }
};

TEST_F(SlowClientTest, AHeadThatDoesNotFinishEndsTheConnection) {
    for (const char* start : {"", "POST /VurezIvered/SnakeService HTTP/1.1\r\nHo"}) {
        RawConnection raw(service->port());
        raw.send(start);
        raw.readToEnd();
        EXPECT_FALSE(raw.timedOut) << "still open after the header time-out: '" << start << "'";
    }
    // Between requests a kept-alive connection waits as long as the idle timer lets it.
    EXPECT_EQ(form("method=checkNet"), "A");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    auto reply = client->form("method=checkNet");
    EXPECT_EQ(reply.body, "A");
}

TEST_F(SlowClientTest, ConnectionsBeyondTheMostAllowedAreRefusedAndServiceGoesOn) {
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    EXPECT_EQ(files.rlim_cur, files.rlim_max);  // raised at start

    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Client>(service->port()));
        ASSERT_EQ(held.back()->form("method=checkNet").body, "A");
    }
    RawConnection extra(service->port());
    std::string refused = extra.readToEnd();
    EXPECT_FALSE(extra.timedOut);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;

    held.pop_back();
    // The server notices the closed connection in its own time: try again a bounded number of times.
    auto newcomer = std::make_unique<Client>(service->port());
    std::string answer;
    for (int attempt = 0; attempt < 500 && answer != "A"; ++attempt) {
        answer = newcomer->form("method=checkNet").body;
        if (answer != "A") std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answer, "A");
    for (auto& c : held) EXPECT_EQ(c->form("method=checkNet").body, "A");
}

class OneRelayThreadTest : public ServiceTest {
protected:
    void adjust(svc::Settings& s) override {
        s.threads = 1;
        s.storageThreads = 1;
    }
};

// A storage write that waits for the database must not hold up the thread that relays.
TEST_F(OneRelayThreadTest, TheRelayIsAnsweredWhileAStorageWriteWaits) {
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / svc::Service::kDatabaseFile).c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    wire::AccountRecord r;
    r.uid = "writer";
    r.name = "Writer";
    std::string uploaded;
    std::thread upload([&] { uploaded = uploadAccount(r); });
    // Time for the upload to reach the store and wait for the lock (it waits up to 5 s).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Client relay(service->port());
    std::string room = relay.form("method=battle&uid=writer").body;
    std::string reachable = relay.form("method=checkNet").body;
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    upload.join();

    EXPECT_EQ(reachable, "A");
    EXPECT_NE(room, "-1");
    // Answered while the lock was held, so the upload got the database in time and stored.
    EXPECT_EQ(uploaded, "1");
}

// Out of descriptors (a hard limit of 64 here, and a connection limit above what it allows),
// clients beyond it are refused at once instead of hanging, the failure is logged once instead
// of every 100 ms, and the service serves again as soon as connections close.
TEST(OpenFilesTest, OutOfDescriptorsClientsAreRefusedAndTheLogStaysShort) {
    TempDir dir;
    std::ofstream(dir.path / "service.conf") << "max_connections = 1000\n";
    ServiceProcess service({"serve", "--listen", "127.0.0.1:0", "--data", (dir.path / "data").string(),
                            "--config", (dir.path / "service.conf").string()},
                           dir.path / "service.log", {"prlimit", "--nofile=64:64", "--"});
    ASSERT_NE(service.port, 0);

    std::vector<std::unique_ptr<RawConnection>> flood;
    for (int i = 0; i < 100; ++i) flood.push_back(std::make_unique<RawConnection>(service.port));
    // The first few dozen hold the descriptors; the last ones cannot have one.
    for (int i = 80; i < 100; ++i) {
        std::string reply = flood[size_t(i)]->readToEnd(std::chrono::seconds(10));
        ASSERT_FALSE(flood[size_t(i)]->timedOut) << "connection " << i << " left hanging";
        EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << reply;
    }
    std::ifstream in(dir.path / "service.log");
    std::string line;
    int failureLines = 0;
    while (std::getline(in, line)) failureLines += line.find("accept failed") != std::string::npos;
    EXPECT_EQ(failureLines, 1);

    flood.clear();
    Client client(service.port);
    std::string answer;
    for (int attempt = 0; attempt < 500 && answer != "A"; ++attempt) {
        answer = client.form("method=checkNet").body;
        if (answer != "A") std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answer, "A");
}
