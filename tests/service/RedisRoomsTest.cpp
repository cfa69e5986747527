// What only rooms on a Redis server bring: the server may be unreachable at start, lost while
// serving and back again (empty: the rooms are gone, never the accounts), every key it holds
// runs out on its own, and several instances seat and relay the members of one room.
#include <hiredis/hiredis.h>

#include <map>
#include <set>

#include "PkStates.h"
#include "ServiceFixture.h"

using namespace testing_service;

namespace {

class RedisRoomsTest : public ServiceTest {
protected:
    void SetUp() override {
        if (!server().reason().empty()) GTEST_SKIP() << server().reason();
        roomsUri = server().freshDatabase();
        ServiceTest::SetUp();
    }
    static RedisServer& server() { return RedisServer::shared(); }

    HttpReply join(Client& through, const std::string& uid) {
        return through.form("method=battle&uid=" + uid);
    }
    HttpReply send(Client& through, const std::string& uid, const std::string& seat, int status = 0,
                   const std::string& acceptEncoding = "") {
        return through.post(svc::Api::kFormPath.data(),
                            "method=sendInfo&infoStr=" + pkState(uid, seat, status), "", acceptEncoding);
    }

    // A connection of the test's own to this test's database; null when the server does not answer.
    redisContext* connectToServer() {
        timeval tv{2, 0};
        redisContext* conn = redisConnectWithTimeout("127.0.0.1", server().port(), tv);
        if (!conn || conn->err) {
            if (conn) redisFree(conn);
            return nullptr;
        }
        redisSetTimeout(conn, tv);
        const std::string db = roomsUri.substr(roomsUri.rfind('/') + 1);
        freeReplyObject(redisCommand(conn, "SELECT %s", db.c_str()));
        return conn;
    }

    // Every key of this test's database with how long it has left, in milliseconds (-1: never
    // runs out).
    std::map<std::string, long long> keysWithTimeLeft() {
        std::map<std::string, long long> left;
        redisContext* conn = connectToServer();
        if (!conn) return left;
        auto* keys = static_cast<redisReply*>(redisCommand(conn, "KEYS *"));
        for (size_t i = 0; keys && i < keys->elements; ++i) {
            std::string key(keys->element[i]->str, keys->element[i]->len);
            auto* ttl = static_cast<redisReply*>(redisCommand(conn, "PTTL %b", key.data(), key.size()));
            left[key] = ttl ? ttl->integer : -3;
            if (ttl) freeReplyObject(ttl);
        }
        if (keys) freeReplyObject(keys);
        redisFree(conn);
        return left;
    }
};

}  // namespace

TEST(RoomsSetting, LocalOrARedisAddress) {
    struct Case {
        const char* value;
        bool taken;
        const char* shown;
    };
    const Case cases[] = {
        {"local", true, "local"},
        {"redis://127.0.0.1:6379/0", true, "redis://127.0.0.1:6379/0"},
        {"redis://rooms.example:7000/3", true, "redis://rooms.example:7000/3"},
        {"redis://:hunter2@10.0.0.5:6379/1", true, "redis://:***@10.0.0.5:6379/1"},
        {"redis://[::1]:6379", true, "redis://[::1]:6379"},
        {"redis://", false, ""},
        {"redis://host:0/1", false, ""},
        {"redis://host:65536/1", false, ""},
        {"redis://host:6379/one", false, ""},
        {"redis://ho st:6379/1", false, ""},
        {"http://host:6379/1", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        svc::Settings s;
        std::string error;
        EXPECT_EQ(s.set("rooms", c.value, error), c.taken) << c.value;
        if (!c.taken) {
            EXPECT_EQ(error, "setting rooms wants local or redis://HOST:PORT/DB") << c.value;
            EXPECT_EQ(s.roomsText(), "local") << c.value;  // a refused value changes nothing
            continue;
        }
        EXPECT_EQ(s.roomsText(), c.shown);
        EXPECT_EQ(s.describe().find("hunter2"), std::string::npos);
    }
}

TEST_F(RedisRoomsTest, AnUnreachableServerAtStartIsAnErrorNamingItWithoutItsPassword) {
    svc::Settings s = settings;
    s.port = 0;
    s.roomsUri = "redis://:hunter2@127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/0";
    svc::Service other(s);
    std::string error;
    ASSERT_FALSE(other.start(error));
    EXPECT_NE(error.find("cannot reach the rooms server redis://:***@127.0.0.1:"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

// A user named in the address signs in as that user (Redis ACLs), not as the default one.
TEST_F(RedisRoomsTest, ANamedUserSignsInWithItsPassword) {
    redisContext* conn = connectToServer();
    ASSERT_TRUE(conn);
    auto* made =
        static_cast<redisReply*>(redisCommand(conn, "ACL SETUSER rooms-user on >hunter2 ~* &* +@all"));
    ASSERT_TRUE(made && made->type == REDIS_REPLY_STATUS) << (made ? made->str : conn->errstr);
    freeReplyObject(made);
    redisFree(conn);

    const std::string at = "@" + roomsUri.substr(std::string("redis://").size());  // this test's database
    for (const std::string password : {"hunter2", "wrong"}) {
        svc::Settings s = settings;
        s.port = 0;
        s.roomsUri = "redis://rooms-user:" + password + at;
        svc::Service other(s);
        std::string error;
        const bool started = other.start(error);
        EXPECT_EQ(started, password == "hunter2") << password << ": " << error;
        if (!started) {
            EXPECT_NE(error.find("the rooms server redis://rooms-user:***" + at + " refused the connection"),
                      std::string::npos)
                << error;
            continue;
        }
        EXPECT_EQ(Client(other.port()).form("method=battle&uid=a").body.size(), 32u);
    }
}

TEST_F(RedisRoomsTest, ALostServerAnswers503AndARestartLosesTheRoomsButNeverTheAccounts) {
    storeAlice();
    const std::string account = form("method=getUserById&uid=alice");
    std::string a = join(*client, "a").body, b = join(*client, "b").body;
    send(*client, "a", a);
    ASSERT_EQ(uidsIn(send(*client, "b", b).body), (std::set<std::string>{"a"}));

    server().stop();
    EXPECT_EQ(join(*client, "c").status, 503);
    EXPECT_EQ(send(*client, "a", a).status, 503);
    EXPECT_EQ(client->form("method=getUserById&uid=alice").body, account);  // the store serves on

    ASSERT_TRUE(server().start());
    EXPECT_EQ(send(*client, "a", a).body, "-1");  // the seats went with the server
    EXPECT_EQ(service->rooms().roomCount(), 0u);
    std::string again = join(*client, "a").body;
    EXPECT_EQ(again.size(), 32u);
    send(*client, "a", again);
    EXPECT_EQ(uidsIn(send(*client, "b", join(*client, "b").body).body), (std::set<std::string>{"a"}));
    EXPECT_EQ(client->form("method=getUserById&uid=alice").body, account);
}

TEST_F(RedisRoomsTest, EveryKeyRunsOutOnItsOwn) {
    std::string a = join(*client, "a").body, b = join(*client, "b").body, c = join(*client, "c").body;
    send(*client, "a", a, 0, "gzip");
    send(*client, "b", b);
    send(*client, "c", c, 1);
    auto left = keysWithTimeLeft();
    EXPECT_GE(left.size(), 5u);  // the room index and counter, the room's two keys, a's and b's seats
    for (const auto& [key, ms] : left) {
        EXPECT_GT(ms, 0) << key;
        EXPECT_LE(ms, 30000) << key;
    }
}

// A room whose members' times are gone from the server (run out, or evicted under a memory
// limit) leaves the index of open rooms too, rather than being walked by every join.
TEST_F(RedisRoomsTest, ARoomWhoseTimesAreGoneLeavesTheIndex) {
    const std::string a = join(*client, "a").body;
    const long long room = service->rooms().roomOf(a).value_or(-1);
    redisContext* conn = connectToServer();
    ASSERT_TRUE(conn);
    freeReplyObject(redisCommand(conn, "DEL snake:seen:%lld", room));
    service->rooms().sweep();
    auto* open = static_cast<redisReply*>(redisCommand(conn, "ZRANGE snake:rooms 0 -1"));
    ASSERT_TRUE(open && open->type == REDIS_REPLY_ARRAY);
    EXPECT_EQ(open->elements, 0u);
    freeReplyObject(open);
    auto* hash = static_cast<redisReply*>(redisCommand(conn, "EXISTS snake:room:%lld", room));
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->integer, 0);
    freeReplyObject(hash);
    redisFree(conn);
    EXPECT_EQ(join(*client, "a").body.size(), 32u);  // a seat again, in a new room
}

// The members of one room posting through two instances see each other, gzipped where they
// take it: the packed pieces are kept beside the states on the server.
TEST_F(RedisRoomsTest, TwoInstancesSeatAndRelayOneRoom) {
    svc::Settings s = settings;
    s.port = 0;
    svc::Service second(s, [this] { return now(); });
    std::string error;
    ASSERT_TRUE(second.start(error)) << error;
    Client other(second.port());

    std::string a = join(*client, "a").body, b = join(other, "b").body, c = join(*client, "c").body;
    ASSERT_EQ(second.rooms().roomOf(a), service->rooms().roomOf(c));
    send(*client, "a", a, 0, "gzip");
    send(other, "b", b, 0, "gzip");
    auto toC = send(other, "c", c, 0, "gzip");  // c's first post goes through the other instance
    EXPECT_EQ(toC.header("Content-Encoding"), "gzip");
    auto plainToC = send(other, "c", c);
    EXPECT_EQ(uidsIn(plainToC.body), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(uidsIn(send(*client, "a", a).body), (std::set<std::string>{"b", "c"}));
    EXPECT_EQ(uidsIn(send(other, "b", b, 1).body), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(uidsIn(send(*client, "a", a).body), (std::set<std::string>{"c"}));
    EXPECT_EQ(service->rooms().members(*service->rooms().roomOf(a)), (std::vector<std::string>{"a", "c"}));
}
