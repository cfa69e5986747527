// The PK state check against RapidJSON over a corpus: states written the way the game writes
// them all pass, and of many damaged copies, none passes that RapidJSON refuses or that breaks
// a rule of the relay (the fuzz target's own oracle judges each one). Fixed seeds.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <random>

#include "fuzz/FuzzTargets.h"
#include "service/rooms/PkState.h"

namespace {

// Returns an empty string when there is no finding. The size is passed along because damaged text
// may contain zero bytes.
std::string judge(const std::string& text) {
    return fuzz::pkState(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A state as the game writes it: RapidJSON's compact writer, the members in the game's order.
std::string gameState(std::mt19937& rng, int len) {
    // Covers plain text, multi-byte UTF-8, characters the writer has to escape, and an empty name.
    const char* names[] = {"Player 7", "\xe5\xb0\x8f\xe8\x9b\x87", "a \"quoted\" \\ name", "tab\there", ""};
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    // One angle serves both direction members, so dirX and dirY form a vector of length 1 up to
    // rounding.
    float a = angle(rng);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("uid");
    w.String(("v" + std::to_string(rng() % 100000)).c_str());
    w.Key("name");
    w.String(names[rng() % 5]);
    w.Key("roomId");
    w.String("0123456789abcdef0123456789abcdef");
    w.Key("playerId");
    w.Int(int(rng() % 20));
    w.Key("curSpeedScale");
    w.Int(1 + int(rng() % 2));
    w.Key("len");
    w.Int(len);
    w.Key("breakNum");
    w.Int(int(rng() % 50));
    w.Key("snakeScale");
    // The float widens to a double slightly below 0.7, so the text carries a long fraction,
    // 0.699999988079071, and not 0.7.
    w.Double(0.7f);
    w.Key("isInvincible");
    w.Int(int(rng() % 2));
    w.Key("status");
    w.Int(int(rng() % 2));
    w.Key("dirX");
    w.Double(std::cos(a));
    w.Key("dirY");
    w.Double(std::sin(a));
    const int limits[2] = {svc::PkState::kMapWidthPx, svc::PkState::kMapHeightPx};
    for (int list = 0; list < 2; ++list) {
        w.Key(list == 0 ? "posXList" : "posYList");
        w.StartArray();
        // Each list holds six coordinates per unit of len, so len 3 gives 18 in each. The + 1
        // makes the map's far edge itself a possible value.
        for (int i = 0; i < 6 * len; ++i) w.Int(int(rng() % unsigned(limits[list] + 1)));
        w.EndArray();
    }
    w.Key("updateTime");
    w.Uint(1766491200u + rng() % 1000);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// One edit aimed at the places where JSON readers differ: numbers, escapes, quotes, bytes.
std::string mutate(std::string s, std::mt19937& rng) {
    // Among the pieces are exponents beyond the range of a double, halves of surrogate pairs, both
    // escaped and as raw bytes, UTF-8 that is cut short or above U+10FFFF, a bare control
    // character, the largest finite double and an integer too big for 64 bits.
    static const char* pieces[] = {"e400",
                                   "E308",
                                   "e-400",
                                   "0e400",
                                   "\\",
                                   "\\u",
                                   "\\ud800",
                                   "\\udc00",
                                   "\"",
                                   "-",
                                   ".",
                                   "0",
                                   "1e",
                                   "+",
                                   " ",
                                   "\t",
                                   "\n",
                                   "\x80",
                                   "\xc3",
                                   "\xed\xa0\x80",
                                   "\xf4\x90\x80\x80",
                                   "\x01",
                                   ",",
                                   "[",
                                   "]",
                                   "{",
                                   "}",
                                   ":",
                                   "nul",
                                   "1.7976931348623157e308",
                                   "99999999999999999999",
                                   "-0"};
    // An earlier edit may have cut the text to nothing; returning here avoids a remainder by zero
    // below.
    if (s.empty()) return "{";
    size_t at = rng() % s.size();
    switch (rng() % 6) {
        case 0:
            // Keeps the low eight bits, so any byte value can appear, including zero.
            s[at] = char(rng());
            break;
        case 1:
            // Inserting leaves the old text whole around the piece, while case 3 puts the piece in
            // place of one character.
            s.insert(at, pieces[rng() % (sizeof pieces / sizeof pieces[0])]);
            break;
        case 2:
            s.erase(at, 1 + rng() % 8);
            break;
        case 3:
            s.replace(at, 1, pieces[rng() % (sizeof pieces / sizeof pieces[0])]);
            break;
        case 4:
            // Copies up to 12 bytes from elsewhere in the same text, which can repeat digits,
            // commas or parts of member names.
            s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 12));
            break;
        default:
            s.resize(at);
            break;
    }
    return s;
}

}  // namespace

TEST(PkStateAgainstRapidJson, StatesTheGameWritesAllPass) {
    std::mt19937 rng(1225);
    for (int i = 0; i < 400; ++i) {
        // The first state has the greatest allowed length to exercise the upper limit; the others
        // have 1 to 60.
        int len = i == 0 ? svc::PkState::kMaxLen : 1 + int(rng() % 60);
        std::string text = gameState(rng, len);
        EXPECT_TRUE(svc::PkState::check(text)) << text.substr(0, 400);
        // The check and the oracle are asked separately: a valid state must be accepted and must
        // also yield no finding.
        EXPECT_EQ(judge(text), "") << text.substr(0, 400);
    }
}

TEST(PkStateAgainstRapidJson, NoDamagedStatePassesThatRapidJsonRefuses) {
    std::mt19937 rng(20261225);
    std::vector<std::string> seeds;
    // The lengths cycle through 1, 2 and 3, so each list has 6 to 18 numbers and the edits often
    // land in the other members too.
    for (int i = 0; i < 8; ++i) seeds.push_back(gameState(rng, 1 + i % 3));
    int passed = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text = seeds[rng() % seeds.size()];
        // One to three edits are stacked, each working on the result of the one before.
        for (int edits = 1 + int(rng() % 3); edits > 0; --edits) text = mutate(text, rng);
        std::string finding = judge(text);
        // Stops at the first finding and prints the text that caused it; either verdict of the
        // check is acceptable as long as the oracle agrees.
        ASSERT_EQ(finding, "") << text;
        // Adds 1 for each damaged state that is still accepted.
        passed += bool(svc::PkState::check(text));
    }
    // The damage keeps enough states whole (a space, a changed digit) to test the passing side.
    EXPECT_GT(passed, 1000);
}
