// The PK relay through the real server: joining, relaying, dead players and silent players
// leaving, a full room opening a new one, and states for players who did not join refused.
#include <rapidjson/document.h>

#include <set>

#include "ServiceFixture.h"

using namespace testing_service;

namespace {

std::string state(const std::string& uid, const std::string& room, int status = 0, int len = 2) {
    std::string xs, ys;
    for (int i = 0; i < 6 * len; ++i) {
        xs += (i ? "," : "") + std::to_string(100 + i);
        ys += (i ? "," : "") + std::to_string(-50 - i);
    }
    return "{\"uid\":\"" + uid + "\",\"name\":\"N&" + uid + "=\",\"roomId\":\"" + room +
           "\",\"playerId\":3,\"curSpeedScale\":1,\"len\":" + std::to_string(len) +
           ",\"breakNum\":0,\"snakeScale\":0.7,\"isInvincible\":0,\"status\":" + std::to_string(status) +
           ",\"dirX\":0.6,\"dirY\":-0.8,\"posXList\":[" + xs + "],\"posYList\":[" + ys +
           "],\"updateTime\":1766491200}";
}

std::set<std::string> uidsIn(const std::string& reply) {
    rapidjson::Document doc;
    doc.Parse(reply.c_str());
    std::set<std::string> uids;
    if (doc.IsArray())
        for (const auto& s : doc.GetArray()) uids.insert(s["uid"].GetString());
    return uids;
}

}  // namespace

class RoomTest : public ServiceTest {
protected:
    std::string join(const std::string& uid) { return form("method=battle&uid=" + uid); }
    std::string send(const std::string& uid, const std::string& room, int status = 0) {
        return form("method=sendInfo&infoStr=" + state(uid, room, status));
    }
};

TEST_F(RoomTest, JoinRelayAndFullRoomOpensANewOne) {
    std::string room = join("a");
    EXPECT_NE(room, "-1");
    EXPECT_EQ(join("b"), room);
    EXPECT_EQ(join("c"), room);
    std::string second = join("d");  // three seats per room here
    EXPECT_NE(second, room);

    EXPECT_EQ(send("a", room), "-1");  // nobody else has spoken yet
    send("b", room);
    std::string reply = send("c", room);
    EXPECT_EQ(uidsIn(reply), (std::set<std::string>{"a", "b"}));
    // States go out verbatim: the same text the sender posted.
    EXPECT_NE(reply.find(state("a", room)), std::string::npos);
    EXPECT_EQ(send("d", second), "-1");  // rooms do not mix

    // Relays go out plain even to a client that takes gzip.
    auto plain =
        client->post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + state("a", room), "", "gzip");
    EXPECT_EQ(plain.header(http::field::content_encoding), "");
    EXPECT_EQ(uidsIn(plain.body), (std::set<std::string>{"b", "c"}));
}

TEST_F(RoomTest, DeadPlayerLeavesAndFreesTheSeat) {
    std::string room = join("a");
    join("b");
    join("c");
    send("a", room);
    send("b", room);
    EXPECT_EQ(uidsIn(send("a", room, 1)), (std::set<std::string>{"b"}));  // the last message still relays
    EXPECT_EQ(uidsIn(send("c", room)), (std::set<std::string>{"b"}));
    EXPECT_EQ(send("a", room), "-1");  // gone: no longer speaks in the room
    EXPECT_EQ(join("e"), room);        // its seat is free again
}

TEST_F(RoomTest, SilentPlayersLeaveAndEmptyRoomsAreReclaimed) {
    std::string room = join("a");
    join("b");
    send("a", room);
    send("b", room);
    advance(std::chrono::seconds(6));
    send("b", room);
    advance(std::chrono::seconds(6));  // a silent for 12 s, b for 6 s
    EXPECT_EQ(send("b", room), "-1");
    EXPECT_EQ(service->rooms().members(room), (std::vector<std::string>{"b"}));
    EXPECT_EQ(send("a", room), "-1");

    advance(std::chrono::seconds(11));
    service->rooms().sweep();
    EXPECT_EQ(service->rooms().roomCount(), 0u);
}

TEST_F(RoomTest, StatesForPlayersWhoDidNotJoinAreRefused) {
    std::string room = join("a");
    join("b");
    send("b", room);
    EXPECT_EQ(send("mallory", room), "-1");  // never joined
    join("x");
    join("y");
    join("z");
    EXPECT_NE(join("w"), room);
    EXPECT_EQ(send("w", room), "-1");                                  // joined another room
    EXPECT_EQ(uidsIn(send("a", room)), (std::set<std::string>{"b"}));  // mallory's state was not kept
}
