// The PK relay through the real server, once with the rooms in the process and once with the
// rooms on the test's own Redis server: joining, relaying, dead players and silent players
// leaving, a full room opening a new one, states for players who did not join refused, and the
// seat tokens that alone let a player speak in a room.
#include <cctype>
#include <set>

#include "PkStates.h"
#include "ServiceFixture.h"
#include "service/api/Handlers.h"
#include "service/rooms/SeatToken.h"

using namespace testing_service;


class RoomTest : public RoomsBackendTest {
protected:
    // The seat token "battle" answers.
    std::string join(const std::string& uid) { return form("method=battle&uid=" + uid); }
    std::string send(const std::string& uid, const std::string& seat, int status = 0) {
        return form("method=sendInfo&infoStr=" + pkState(uid, seat, status));
    }
    // The public number of a seat's room (0: no such seat).
    long long roomOf(const std::string& seat) { return service->rooms().roomOf(seat).value_or(0); }
};

TEST_P(RoomTest, JoinRelayAndFullRoomOpensANewOne) {
    std::string a = join("a"), b = join("b"), c = join("c");
    EXPECT_NE(a, "-1");
    EXPECT_NE(roomOf(a), 0);
    EXPECT_EQ(roomOf(b), roomOf(a));
    EXPECT_EQ(roomOf(c), roomOf(a));
    std::string d = join("d");  // three seats per room here
    EXPECT_NE(roomOf(d), roomOf(a));

    EXPECT_EQ(send("a", a), "-1");  // nobody else has spoken yet
    send("b", b);
    std::string reply = send("c", c);
    EXPECT_EQ(uidsIn(reply), (std::set<std::string>{"a", "b"}));
    // States go out as the sender posted them, with the room's number in place of its token.
    const std::string number = std::to_string(roomOf(a));
    EXPECT_NE(reply.find(pkState("a", number)), std::string::npos);
    EXPECT_NE(reply.find(pkState("b", number)), std::string::npos);
    EXPECT_EQ(send("d", d), "-1");  // rooms do not mix

    // States whose senders did not take gzip were never packed: the relay goes out plain even to
    // a client that takes it.
    auto plain =
        client->post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + pkState("a", a), "", "gzip");
    EXPECT_EQ(plain.header("Content-Encoding"), "");
    EXPECT_EQ(uidsIn(plain.body), (std::set<std::string>{"b", "c"}));
}

TEST_P(RoomTest, DeadPlayerLeavesAndFreesTheSeat) {
    std::string a = join("a"), b = join("b"), c = join("c");
    send("a", a);
    send("b", b);
    EXPECT_EQ(uidsIn(send("a", a, 1)), (std::set<std::string>{"b"}));  // the last message still relays
    EXPECT_EQ(uidsIn(send("c", c)), (std::set<std::string>{"b"}));
    EXPECT_EQ(send("a", a), "-1");            // gone: no longer speaks in the room
    EXPECT_EQ(roomOf(a), 0);                  // its token names no seat
    EXPECT_EQ(roomOf(join("e")), roomOf(b));  // its seat is free again
}

TEST_P(RoomTest, SilentPlayersLeaveAndEmptyRoomsAreReclaimed) {
    std::string a = join("a"), b = join("b");
    const long long room = roomOf(a);
    send("a", a);
    send("b", b);
    advance(std::chrono::seconds(6));
    send("b", b);
    advance(std::chrono::seconds(6));  // a silent for 12 s, b for 6 s
    EXPECT_EQ(send("b", b), "-1");
    EXPECT_EQ(service->rooms().members(room), (std::vector<std::string>{"b"}));
    EXPECT_EQ(send("a", a), "-1");

    advance(std::chrono::seconds(11));
    service->rooms().sweep();
    EXPECT_EQ(service->rooms().roomCount(), 0u);
}

TEST_P(RoomTest, StatesForPlayersWhoDidNotJoinAreRefused) {
    std::string a = join("a"), b = join("b");
    send("b", b);
    EXPECT_EQ(send("mallory", a), "-1");  // never joined
    join("x");
    std::string w = join("w");
    EXPECT_NE(roomOf(w), roomOf(a));
    EXPECT_EQ(send("w", a), "-1");                                  // joined another room
    EXPECT_EQ(uidsIn(send("a", a)), (std::set<std::string>{"b"}));  // mallory's state was not kept
}

// Knowing a uid (the boards show them) and a room number (small and counted up) is not enough to
// speak, die or move in a player's name: only the seat's token is, and nobody else ever sees it.
TEST_P(RoomTest, OnlyTheSeatTokenSpeaksForItsPlayer) {
    std::string a = join("a"), b = join("b");
    const std::string number = std::to_string(roomOf(a));
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    send("a", a);

    std::string upper = a;
    for (char& ch : upper) ch = char(std::toupper(ch));
    for (const std::string& forged : {number, "0" + number, b, upper, a + " ", a.substr(0, 31)})
        EXPECT_EQ(send("a", forged, 1), "-1") << forged;  // an eviction that would have worked
    // A "battle" in a's name gives the caller a seat of its own elsewhere; a keeps its seat.
    std::string intruder = join("a");
    EXPECT_NE(intruder, a);
    EXPECT_NE(roomOf(intruder), roomOf(a));
    EXPECT_EQ(service->rooms().members(roomOf(a)), (std::vector<std::string>{"a", "b"}));

    // Relays carry the room's number, never a token: b learns nothing that speaks for a.
    std::string reply = send("b", b);
    EXPECT_EQ(uidsIn(reply), (std::set<std::string>{"a"}));
    EXPECT_EQ(reply.find(a), std::string::npos);
    EXPECT_NE(reply.find("\"roomId\":\"" + number + "\""), std::string::npos);
    EXPECT_EQ(uidsIn(send("a", a)), (std::set<std::string>{"b"}));
}

TEST(SeatToken, TokensAreFreshHexOf128Bits) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        auto token = svc::newSeatToken();
        ASSERT_TRUE(token);
        ASSERT_EQ(token->size(), 2 * svc::kSeatTokenBytes);
        ASSERT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

// A seat whose player has not posted yet holds no state: the others' relays stay packed.
TEST_P(RoomTest, ASeatWithoutAStateLeavesTheRelaysPacked) {
    std::string a = join("a"), b = join("b");
    join("c");
    auto post = [this](const std::string& uid, const std::string& seat) {
        return client->post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + pkState(uid, seat), "", "gzip");
    };
    post("a", a);
    auto relay = post("b", b);
    EXPECT_EQ(relay.header("Content-Encoding"), "gzip");
    EXPECT_EQ(post("a", a).header("Content-Encoding"), "gzip");
}

// A form read without an owner keeps a copy of the state: the relay still finds the room id in it.
TEST_P(RoomTest, AStateKeptAsACopyRelaysLikeOne) {
    std::string a = join("a"), b = join("b");
    send("b", b);
    svc::Context ctx{service->store(), service->rooms(), settings};
    const std::string body = "method=sendInfo&infoStr=" + pkState("a", a);
    svc::Reply reply = svc::sendInfo(ctx, svc::FormBody::parse(body));
    std::string text;
    for (const auto& piece : reply.pieces) text.append(piece.text);
    EXPECT_EQ(uidsIn(text), (std::set<std::string>{"b"}));
    EXPECT_EQ(uidsIn(send("b", b)), (std::set<std::string>{"a"}));
}

SNAKE_EVERY_ROOMS(RoomTest);
