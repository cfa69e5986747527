// Relays to clients that take gzip, with either rooms back end: packed once per posted state
// and joined per reply, they inflate to exactly the plain reply for every room size and snake
// length; clients that do not take gzip, and relays holding a state whose sender did not pack
// it, get the plain bytes.
#include <zlib.h>

#include <cmath>

#include "ServiceFixture.h"
#include "service/rooms/PackedRelay.h"

using namespace testing_service;

namespace {

// A state of len segments whose points wander over the map, so that packing has work to do.
std::string state(const std::string& uid, const std::string& room, int len, int seed) {
    std::string xs, ys;
    for (int i = 0; i < 6 * len; ++i) {
        xs += (i ? "," : "") + std::to_string(1000 + (i * 37 + seed * 101) % 8000);
        ys += (i ? "," : "") + std::to_string(500 + (i * 53 + seed * 7) % 4000);
    }
    return "{\"uid\":\"" + uid + "\",\"name\":\"Player " + uid + "\",\"roomId\":\"" + room +
           "\",\"playerId\":" + std::to_string(seed) + ",\"curSpeedScale\":1,\"len\":" + std::to_string(len) +
           ",\"breakNum\":0,\"snakeScale\":0.7,\"isInvincible\":0,\"status\":0,\"dirX\":0.6,\"dirY\":-0.8," +
           "\"posXList\":[" + xs + "],\"posYList\":[" + ys + "],\"updateTime\":1766491200}";
}

// A trail of points a snake left at speed pixels a frame heading along (dx, dy): its numbers
// share leading digits with the one before, which packing makes repeats of.
std::string trail(int points, double speed, double dx, double dy) {
    std::string xs, ys;
    for (int i = 0; i < points; ++i) {
        xs += (i ? "," : "") + std::to_string(int(4800 + speed * dx * i));
        ys += (i ? "," : "") + std::to_string(int(2600 + speed * dy * i));
    }
    return "{\"posXList\":[" + xs + "],\"posYList\":[" + ys + "]}";
}

// The whole gzip member inflated; "<bad gzip>" when it is not one complete, valid member.
std::string gunzip(const std::string& packed) {
    z_stream z{};
    if (inflateInit2(&z, 16 + 15) != Z_OK) return "<bad gzip>";
    std::string out;
    char chunk[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? out : "<bad gzip>";
}

}  // namespace

class PackedRelayTest : public RoomsBackendTest {
protected:
    void adjust(svc::Settings& s) override {
        s.roomSize = 10;
        s.formLimitBytes = 1 << 20;  // a 2,000-segment state is over 100 KB
    }
    std::string join(const std::string& uid) { return form("method=battle&uid=" + uid); }
    HttpReply send(const std::string& body, const std::string& acceptEncoding) {
        return client->post(svc::Api::kFormPath.data(), "method=sendInfo&infoStr=" + body, "",
                            acceptEncoding);
    }
};

TEST_P(PackedRelayTest, PackedRelayInflatesToThePlainReply) {
    int round = 0;
    for (int members : {1, 2, 3, 10}) {
        for (int len : {1, 20, 2000}) {
            SCOPED_TRACE("members " + std::to_string(members) + ", len " + std::to_string(len));
            advance(std::chrono::seconds(11));  // the last case's players fall silent: a fresh room
            std::vector<std::string> seats, states;
            for (int i = 0; i < members; ++i) {
                const std::string uid = "r" + std::to_string(round) + "p" + std::to_string(i);
                seats.push_back(join(uid));
                states.push_back(state(uid, seats.back(), len, i));
            }
            ++round;
            for (int i = 0; i < members; ++i) send(states[size_t(i)], "gzip");
            // The same state again: the others' states are the same in both replies.
            auto packed = send(states[0], "gzip, deflate");
            auto plain = send(states[0], "");
            EXPECT_EQ(plain.header("Content-Encoding"), "");
            if (members == 1) {
                EXPECT_EQ(packed.body, "-1");
                EXPECT_EQ(plain.body, "-1");
                continue;
            }
            EXPECT_EQ(packed.header("Content-Encoding"), "gzip");
            EXPECT_EQ(packed.header("Vary"), "Accept-Encoding");
            EXPECT_EQ(packed.header("Content-Type"), plain.header("Content-Type"));
            EXPECT_EQ(gunzip(packed.body), plain.body);
            EXPECT_EQ(plain.body.front(), '[');
            if (len >= 20) {
                EXPECT_LT(packed.body.size(), plain.body.size());
            }
            // gzip refused outright is no gzip.
            EXPECT_EQ(send(states[0], "gzip;q=0").body, plain.body);
        }
    }
}

TEST_P(PackedRelayTest, StateOfASenderThatDidNotPackGoesOutPlain) {
    std::string a = join("a"), b = join("b"), c = join("c");
    send(state("a", a, 5, 1), "gzip");
    send(state("b", b, 5, 2), "");  // b's client does not take gzip
    auto relay = send(state("c", c, 5, 3), "gzip");
    EXPECT_EQ(relay.header("Content-Encoding"), "");
    EXPECT_EQ(relay.header("Vary"), "Accept-Encoding");
    EXPECT_EQ(relay.body, send(state("c", c, 5, 3), "").body);
    // Once b packs, the relay to c goes out packed again.
    send(state("b", b, 5, 2), "gzip");
    auto packed = send(state("c", c, 5, 3), "gzip");
    EXPECT_EQ(packed.header("Content-Encoding"), "gzip");
    EXPECT_EQ(gunzip(packed.body), relay.body);
}

SNAKE_EVERY_ROOMS(PackedRelayTest);

TEST(PackedRelay, JoinedPiecesAreOneGzipMember) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    // Bytes a state is made of, long runs, nothing, and bytes no state holds (names are any UTF-8).
    std::vector<std::string> texts = {"{\"a\":1}", std::string(70000, 'x'), "", everyByte + everyByte,
                                      "{\"b\":[1,2,3]}"};
    // Trails of every length, speed and heading: each packed state must end on a whole byte,
    // whatever its codes add up to.
    for (int points = 1; points <= 600; points = points * 3 / 2 + 1)
        for (double speed : {0.5, 3.0, 8.0, 23.0})
            for (double heading = 0; heading < 6.3; heading += 0.7)
                texts.push_back(trail(points, speed, std::cos(heading), std::sin(heading)));
    std::vector<std::shared_ptr<const svc::PackedState>> states;
    std::string plain = "[";
    for (const auto& text : texts) {
        // A state packed from several parts is the parts joined.
        states.push_back(
            svc::PackedState::pack({text.substr(0, text.size() / 2), text.substr(text.size() / 2)}));
        ASSERT_TRUE(states.back());
        plain += (plain.size() > 1 ? "," : "") + text;
    }
    plain += "]";
    std::vector<svc::SharedText> pieces;
    ASSERT_TRUE(svc::appendPackedRelay(states, pieces));
    std::string joined;
    for (const auto& piece : pieces) joined += piece.text;
    EXPECT_EQ(gunzip(joined), plain);

    // Nothing to relay, or a state never packed: no packed reply, and nothing appended.
    pieces.clear();
    EXPECT_FALSE(svc::appendPackedRelay({}, pieces));
    states.push_back(nullptr);
    EXPECT_FALSE(svc::appendPackedRelay(states, pieces));
    EXPECT_TRUE(pieces.empty());
}

class UnpackedRelayTest : public PackedRelayTest {
protected:
    void adjust(svc::Settings& s) override {
        PackedRelayTest::adjust(s);
        s.relayGzip = false;
    }
};

TEST_P(UnpackedRelayTest, RelaysGoOutPlainWhenPackingIsOff) {
    std::string a = join("a"), b = join("b");
    send(state("a", a, 5, 1), "gzip");
    auto relay = send(state("b", b, 5, 2), "gzip");
    EXPECT_EQ(relay.header("Content-Encoding"), "");
    EXPECT_EQ(relay.body.substr(0, 9), "[{\"uid\":\"");
}

SNAKE_EVERY_ROOMS(UnpackedRelayTest);
