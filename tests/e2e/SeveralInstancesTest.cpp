// deploy/run-several as an operator runs it: three instances on one PostgreSQL and one Redis
// behind nginx. An account written through one instance is read through the others and through
// nginx; the ten members of a PK room spread over the three see each other's states; after
// kill -9 of an instance nginx sends every request to the ones left, the battle going on; and a
// Redis restart ends the battles but never touches an account.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "e2e/support/Process.h"
#include "e2e/support/TextFile.h"
#include "service/PkStates.h"
#include "service/RawConnection.h"
#include "service/ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

bool installed() {
    std::error_code ec;
    bool postgres = false;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        postgres = postgres || std::filesystem::exists(entry.path() / "bin" / "postgres");
    return postgres && (std::filesystem::exists("/usr/sbin/nginx") || std::filesystem::exists("/usr/bin/nginx")) &&
           std::filesystem::exists("/usr/bin/redis-server");
}

int numberIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    int n = 0;
    in >> n;
    return n;
}


std::string upload(Client& client, const wire::AccountRecord& r) {
    std::string cipher = wire::desEncrypt(r.toJson(wire::AccountRecord::Form::UPLOAD), svc::Settings::buildDesKey());
    return client
        .post(svc::Api::kAccountPath.data(),
              gameMultipart("Qx7Zk2", "encData", r.uid + "_enc", "application/octet-stream", cipher, false),
              boundaryType("Qx7Zk2"))
        .body;
}

std::string nameOf(Client& client, const std::string& uid) {
    auto r = wire::AccountRecord::parse(
        wire::desDecrypt(client.form("method=getUserById&uid=" + uid).body, svc::Settings::buildDesKey()));
    return r ? r->name : "(none)";
}

// Three instances started by run-several in a folder of the test's own, nginx on a free port.
class SeveralInstances : public ::testing::Test {
protected:
    void SetUp() override {
        if (!installed()) GTEST_SKIP() << "PostgreSQL, Redis or nginx not installed (scripts/setup installs them)";
        // As root the database server runs as the postgres user, who must reach its folder inside.
        std::filesystem::permissions(scratch.path, std::filesystem::perms::owner_all |
                                                       std::filesystem::perms::group_exec |
                                                       std::filesystem::perms::others_exec);
        // Players wait for a killed instance's sockets to close: far longer under ASan than the
        // silence after which a room lets a player go.
        setenv("SNAKE_SERVICE_ROOM_TIMEOUT", "120", 1);
        set = std::make_unique<Process>(std::string(std::getenv("SNAKE_SOURCE")) + "/deploy/run-several",
                                        std::vector<std::string>{"--instances", "3", "--port", std::to_string(port),
                                                                 "--dir", dir.string(), "--build",
                                                                 std::getenv("SNAKE_BUILD")},
                                        (scratch.path / "run.log").string());
        unsetenv("SNAKE_SERVICE_ROOM_TIMEOUT");
        ASSERT_TRUE(set->started());
        bool ready = false;
        for (int i = 0; i < 600 && !ready; ++i) {  // at most 60 s
            ready = readFile(scratch.path / "run.log").find("ready\n") != std::string::npos;
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(ready) << readFile(scratch.path / "run.log");
    }

    uint16_t instancePort(int k) { return uint16_t(numberIn(dir / ("instance-" + std::to_string(k) + ".port"))); }

    // kill returns before the instance is gone, and a request it takes meanwhile may fail (nginx
    // never sends a POST twice): the requests after this go out once its sockets are closed, and
    // they close only when its last thread is through exiting, well after its main thread shows
    // as a zombie.
    void killInstance(int k) {
        const uint16_t killed = instancePort(k);
        ::kill(numberIn(dir / ("instance-" + std::to_string(k) + ".pid")), SIGKILL);
        for (int i = 0; i < 1000 && !RawConnection::refused(killed); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(RawConnection::refused(killed));
    }

    TempDir scratch;
    std::filesystem::path dir = scratch.path / "several";
    uint16_t port = freeLoopbackPort();
    std::unique_ptr<Process> set;
};

}  // namespace

TEST_F(SeveralInstances, AccountsAreSharedAndAKilledInstanceIsPassedOver) {
    Client first(instancePort(1));
    Client second(instancePort(2));
    Client third(instancePort(3));
    Client balanced(port);
    wire::AccountRecord alice;
    alice.uid = "alice";
    alice.name = "Alice";
    alice.propList = {1, 4};
    ASSERT_EQ(upload(first, alice), "1");
    EXPECT_EQ(nameOf(second, "alice"), "Alice");
    EXPECT_EQ(nameOf(third, "alice"), "Alice");
    EXPECT_EQ(nameOf(balanced, "alice"), "Alice");

    killInstance(1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(nameOf(balanced, "alice"), "Alice") << "request " << i;
    alice.name = "Alice Two";
    EXPECT_EQ(upload(balanced, alice), "1");
    EXPECT_EQ(nameOf(third, "alice"), "Alice Two");
    EXPECT_EQ(set->stop(), 0);
}

TEST_F(SeveralInstances, TenMembersOverThreeInstancesSeeEachOtherAndPlayOnWhenOneIsKilled) {
    Client instances[3] = {Client(instancePort(1)), Client(instancePort(2)), Client(instancePort(3))};
    Client balanced(port);
    const int members = 10;
    std::vector<std::string> uids, seats;
    for (int i = 0; i < members; ++i) {
        uids.push_back("m" + std::to_string(i));
        seats.push_back(instances[i % 3].form("method=battle&uid=" + uids.back()).body);
        ASSERT_EQ(seats.back().size(), 32u) << seats.back();
    }
    auto post = [&](Client& through, int i, const std::string& acceptEncoding) {
        return through.post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + pkState(uids[i], seats[i]), "",
                            acceptEncoding);
    };
    auto othersOf = [&](int i) {
        std::set<std::string> others(uids.begin(), uids.end());
        others.erase(uids[size_t(i)]);
        return others;
    };

    // Every state packed on the instance it was posted to, and relayed gzipped through the others.
    for (int i = 0; i < members; ++i) post(instances[i % 3], i, "gzip");
    for (int i = 0; i < members; ++i)
        EXPECT_EQ(post(instances[i % 3], i, "gzip").header("Content-Encoding"), "gzip") << uids[size_t(i)];
    std::string number;
    for (int i = 0; i < members; ++i) {
        auto reply = post(instances[i % 3], i, "");
        EXPECT_EQ(uidsIn(reply.body), othersOf(i));
        auto ids = stringsIn(reply.body, "roomId");
        ASSERT_EQ(ids.size(), 1u) << reply.body;  // one room, named by its number
        if (number.empty()) number = *ids.begin();
        EXPECT_EQ(*ids.begin(), number);
        EXPECT_NE(reply.body.find(pkState(uids[size_t((i + 1) % members)], number)), std::string::npos);
    }

    // Mid-battle the first instance dies: its members go on through nginx, which sends them to
    // the two left, and everybody still sees everybody in the same room.
    ASSERT_NO_FATAL_FAILURE(killInstance(1));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < members; ++i) {
            auto reply = i % 3 == 0 ? post(balanced, i, "") : post(instances[i % 3], i, "");
            EXPECT_EQ(reply.status, 200) << uids[size_t(i)];
            EXPECT_EQ(uidsIn(reply.body), othersOf(i)) << uids[size_t(i)];
            EXPECT_EQ(stringsIn(reply.body, "roomId"), std::set<std::string>{number});
        }
    // A member who dies there leaves the room for all.
    balanced.post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + pkState(uids[0], seats[0], 1));
    auto rest = othersOf(0);
    rest.erase(uids[1]);
    EXPECT_EQ(uidsIn(post(instances[1], 1, "").body), rest);
    EXPECT_EQ(set->stop(), 0);
}

TEST_F(SeveralInstances, ARedisRestartEndsTheBattlesButNeverTheAccounts) {
    Client balanced(port);
    wire::AccountRecord alice;
    alice.uid = "alice";
    alice.name = "Alice";
    alice.propList = {2};
    ASSERT_EQ(upload(balanced, alice), "1");
    const std::string a = balanced.form("method=battle&uid=a").body, b = balanced.form("method=battle&uid=b").body;
    auto post = [&](const std::string& uid, const std::string& seat) {
        return balanced.post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + pkState(uid, seat));
    };
    post("a", a);
    ASSERT_EQ(uidsIn(post("b", b).body), std::set<std::string>{"a"});

    const std::string redisPort = std::to_string(numberIn(dir / "redis.port"));
    const std::string log = (scratch.path / "redis-again.log").string();
    ASSERT_EQ(Process::run("/usr/bin/redis-cli", {"-p", redisPort, "shutdown", "nosave"}, log), 0);
    EXPECT_EQ(balanced.form("method=battle&uid=c").status, 503);
    EXPECT_EQ(nameOf(balanced, "alice"), "Alice");  // accounts are served on

    Process redis("/usr/bin/redis-server", {"--port", redisPort, "--bind", "127.0.0.1", "--save", "", "--appendonly",
                                            "no", "--dir", scratch.path.string()},
                  log);
    ASSERT_TRUE(redis.started());
    bool up = false;
    for (int i = 0; i < 300 && !up; ++i) {  // at most 30 s
        up = Process::run("/usr/bin/redis-cli", {"-p", redisPort, "ping"}, log) == 0 &&
             readFile(log).find("PONG") != std::string::npos;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(up) << readFile(log);
    EXPECT_EQ(post("a", a).body, "-1");  // the battle went with the server
    const std::string again = balanced.form("method=battle&uid=a").body;
    EXPECT_EQ(again.size(), 32u) << again;
    post("a", again);
    EXPECT_EQ(uidsIn(post("b", balanced.form("method=battle&uid=b").body).body), std::set<std::string>{"a"});
    EXPECT_EQ(nameOf(balanced, "alice"), "Alice");
    EXPECT_EQ(set->stop(), 0);
}
