// What only a storage server shared over the network brings: it may be unreachable at start,
// lost while serving and back again, and several instances work on one database.
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

class PostgresStoreTest : public ServiceTest {
protected:
    void adjust(svc::Settings& s) override {
        s.metricsHost = "127.0.0.1";
        s.metricsPort = 0;  // any free port
    }
    void SetUp() override {
        if (!server().reason().empty()) GTEST_SKIP() << server().reason();
        storeUri = server().freshDatabase();
        ServiceTest::SetUp();
    }
    static PostgresServer& server() { return PostgresServer::shared(); }

    std::string accountName(Client& through, const std::string& uid) {
        auto r = wire::AccountRecord::parse(
            wire::desDecrypt(through.form("method=getUserById&uid=" + uid).body, settings.desKey));
        return r ? r->name : "";
    }
};

wire::AccountRecord named(const std::string& uid, const std::string& name) {
    wire::AccountRecord r;
    r.uid = uid;
    r.name = name;
    r.propList = {3};
    return r;
}

}  // namespace

TEST_F(PostgresStoreTest, AnUnreachableServerAtStartIsAnErrorNamingItWithoutItsPassword) {
    svc::Settings s = settings;
    s.port = 0;
    s.storeUri = "postgresql://snake:hunter2@127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/snake";
    svc::Service other(s);
    std::string error;
    ASSERT_FALSE(other.start(error));
    EXPECT_NE(error.find("cannot reach PostgreSQL at postgresql://snake:***@127.0.0.1:"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

TEST_F(PostgresStoreTest, ALostServerAnswers503AndTheServiceReconnectsWhenItIsBack) {
    ASSERT_EQ(uploadAccount(named("alice", "Alice")), "1");
    server().stop();
    EXPECT_EQ(client->form("method=getUserById&uid=alice").status, 503);
    EXPECT_EQ(client->form("method=userTop&type=len&startPos=0").status, 503);
    EXPECT_NE(uploadAccount(named("bob", "Bob")), "1");
    // Operators see the lost server as storage errors, not as nothing.
    EXPECT_NE(Client(service->metricsPort()).ask("GET", "/metrics").body.find("snake_storage_errors_total 3"),
              std::string::npos);
    ASSERT_TRUE(server().start());
    EXPECT_EQ(accountName(*client, "alice"), "Alice");
    EXPECT_EQ(uploadAccount(named("bob", "Bob")), "1");
}

TEST_F(PostgresStoreTest, InstancesOnOneDatabaseShareAccountsBoardsAndHeads) {
    svc::Settings s = settings;
    s.port = 0;
    svc::Service second(s);
    std::string error;
    ASSERT_TRUE(second.start(error)) << error;  // the schema is there already: nothing applied twice
    Client other(second.port());

    const char raw[] = "PNG\0\x01\xff bytes";  // heads are bytes, zeros and all
    const std::string picture(raw, sizeof raw - 1);
    ASSERT_EQ(uploadAccount(named("alice", "Alice")), "1");
    ASSERT_EQ(uploadHead("alice.png", picture), "1");
    EXPECT_EQ(accountName(other, "alice"), "Alice");
    EXPECT_EQ(other.form("method=getHead&uid=alice.png").body, picture);
    EXPECT_EQ(other.form("method=userTopPos&type=len&uid=alice").body, "1");
}

TEST_F(PostgresStoreTest, NewAccountsUploadedThroughTwoInstancesAtOnceAreStoredOnceEach) {
    svc::Settings s = settings;
    s.port = 0;
    svc::Service second(s);
    std::string error;
    ASSERT_TRUE(second.start(error)) << error;
    // Four uploaders, two on each instance, all sending the same new accounts at the same time.
    const int accounts = 12;
    std::atomic<int> refused{0};
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 4; ++t)
        uploaders.emplace_back([&, t] {
            Client through(t % 2 ? second.port() : service->port());
            for (int i = 0; i < accounts; ++i) {
                auto r = named("racer" + std::to_string(i), "Racer " + std::to_string(t));
                std::string cipher = wire::desEncrypt(r.toJson(wire::AccountRecord::Form::UPLOAD), settings.desKey);
                auto reply = through.post(svc::Api::kAccountPath.data(),
                                          gameMultipart("Rq1", "encData", r.uid + "_enc",
                                                        "application/octet-stream", cipher, false),
                                          boundaryType("Rq1"));
                if (reply.body != "1") ++refused;
            }
        });
    for (auto& u : uploaders) u.join();
    EXPECT_EQ(refused.load(), 0);
    auto all = service->store().accounts();
    ASSERT_TRUE(all.isFound());
    ASSERT_EQ(all->size(), size_t(accounts));
    std::set<int> ids;
    for (const auto& a : *all) {
        ids.insert(a.id);
        EXPECT_EQ(service->store().account(a.uid)->propList, std::vector<int>{3}) << a.uid;
    }
    EXPECT_EQ(ids.size(), size_t(accounts));
}

TEST_F(ServiceTest, CopyStoreMovesEverythingFromSqliteToPostgresOnce) {
    auto& server = PostgresServer::shared();
    if (!server.reason().empty()) GTEST_SKIP() << server.reason();
    storeAlice();
    ASSERT_EQ(runCommand("account-check --uid alice --verdict 1 " + storeOption()).status, 0);
    service->store().setVersion("v2.0");
    const std::string target = server.freshDatabase();
    const std::string copy = "copy-store sqlite:" + dir.path.string() + " " + target;

    auto first = runCommand(copy);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "1 accounts, 1 heads, 1 prizes, 1 activities copied\n");
    EXPECT_EQ(runCommand(copy).status, 1);  // never merged into a store with accounts
    EXPECT_EQ(runCommand("migrate --store " + target).status, 0);

    svc::Settings s = settings;
    s.storeUri = target;
    std::string error;
    auto copied = svc::openStore(s, error);
    ASSERT_TRUE(copied) << error;
    auto before = service->store().account("alice");
    auto after = copied->account("alice");
    ASSERT_TRUE(after.isFound());
    EXPECT_EQ(after->toJson(wire::AccountRecord::Form::UPLOAD), before->toJson(wire::AccountRecord::Form::UPLOAD));
    EXPECT_EQ(after->isCheck, 1);
    EXPECT_EQ(*copied->head("alice"), "PNGDATA");
    EXPECT_EQ(*copied->prizes("alice"), std::vector<int>{4});
    ASSERT_EQ(copied->activities()->size(), 1u);
    EXPECT_EQ(copied->activities()->front().id, 4);
    EXPECT_EQ(*copied->version(), "v2.0");
}
