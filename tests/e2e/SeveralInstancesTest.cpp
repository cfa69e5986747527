// deploy/run-several as an operator runs it: three instances on one PostgreSQL behind nginx. An
// account written through one instance is read through the others and through nginx, and after
// kill -9 of an instance nginx sends every request to the ones left.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <fstream>
#include <thread>

#include "e2e/support/Process.h"
#include "e2e/support/TextFile.h"
#include "service/ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

bool installed() {
    std::error_code ec;
    bool postgres = false;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        postgres = postgres || std::filesystem::exists(entry.path() / "bin" / "postgres");
    return postgres && (std::filesystem::exists("/usr/sbin/nginx") || std::filesystem::exists("/usr/bin/nginx"));
}

int numberIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    int n = 0;
    in >> n;
    return n;
}

// True once nothing listens on the loopback port any more. A killed process's sockets close only
// when its last thread is through exiting, well after its main thread shows as a zombie.
bool refused(uint16_t port) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
    return error == boost::asio::error::connection_refused;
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

}  // namespace

TEST(SeveralInstances, AccountsAreSharedAndAKilledInstanceIsPassedOver) {
    if (!installed()) GTEST_SKIP() << "PostgreSQL or nginx not installed (scripts/setup installs them)";
    TempDir scratch;
    // As root the database server runs as the postgres user, who must reach its folder inside.
    std::filesystem::permissions(scratch.path, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_exec);
    auto dir = scratch.path / "several";
    uint16_t port = freeLoopbackPort();
    Process set(std::string(std::getenv("SNAKE_SOURCE")) + "/deploy/run-several",
                {"--instances", "3", "--port", std::to_string(port), "--dir", dir.string(), "--build",
                 std::getenv("SNAKE_BUILD")},
                (scratch.path / "run.log").string());
    ASSERT_TRUE(set.started());
    bool ready = false;
    for (int i = 0; i < 600 && !ready; ++i) {  // at most 60 s
        ready = readFile(scratch.path / "run.log").find("ready\n") != std::string::npos;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(ready) << readFile(scratch.path / "run.log");

    Client first(uint16_t(numberIn(dir / "instance-1.port")));
    Client second(uint16_t(numberIn(dir / "instance-2.port")));
    Client third(uint16_t(numberIn(dir / "instance-3.port")));
    Client balanced(port);
    wire::AccountRecord alice;
    alice.uid = "alice";
    alice.name = "Alice";
    alice.propList = {1, 4};
    ASSERT_EQ(upload(first, alice), "1");
    EXPECT_EQ(nameOf(second, "alice"), "Alice");
    EXPECT_EQ(nameOf(third, "alice"), "Alice");
    EXPECT_EQ(nameOf(balanced, "alice"), "Alice");

    // kill returns before the instance is gone, and a request it takes meanwhile may fail (nginx
    // never sends a POST twice): the requests below go out once its sockets are closed.
    const uint16_t killed = uint16_t(numberIn(dir / "instance-1.port"));
    ::kill(numberIn(dir / "instance-1.pid"), SIGKILL);
    for (int i = 0; i < 1000 && !refused(killed); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(refused(killed));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(nameOf(balanced, "alice"), "Alice") << "request " << i;
    alice.name = "Alice Two";
    EXPECT_EQ(upload(balanced, alice), "1");
    EXPECT_EQ(nameOf(third, "alice"), "Alice Two");
    EXPECT_EQ(set.stop(), 0);
}
