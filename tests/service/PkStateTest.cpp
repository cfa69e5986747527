// The state check of the relay: only complete, well-typed states with sane values pass, in a
// grammar no looser than RapidJSON's (the differential tests are under tests/fuzz/).
#include <gtest/gtest.h>

#include "service/rooms/PkState.h"

namespace {

const std::string kGood =
    "{\"uid\":\"u1\",\"name\":\"n\",\"roomId\":\"7\",\"playerId\":3,\"curSpeedScale\":2,\"len\":1,"
    "\"breakNum\":0,"
    "\"snakeScale\":0.7,\"isInvincible\":0,\"status\":1,\"dirX\":-0.6,\"dirY\":1,\"posXList\":[1,-2,3,4,5,6],"
    "\"posYList\":[0,0,0,0,0,6200],\"updateTime\":4294967295}";

std::string with(const std::string& from, const std::string& to) {
    std::string s = kGood;
    return s.replace(s.find(from), from.size(), to);
}

}  // namespace

TEST(PkState, CompleteStatePassesWithItsHead) {
    std::string text = " " + kGood + "\n";  // the state's head points into its text
    auto state = svc::PkState::check(text);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->uid, "u1");
    EXPECT_EQ(state->roomId, "7");
    EXPECT_TRUE(state->dead);
    EXPECT_FALSE(svc::PkState::check(with("\"status\":1", "\"status\":0"))->dead);
    // Names may hold any escape; numbers any JSON form; whitespace anywhere between tokens.
    for (const auto& good : {with("\"name\":\"n\"", "\"name\":\"\\u00e9\\\"\\n\\ud83d\\ude00\""),
                             with("\"dirX\":-0.6", "\"dirX\" : -6.5E-1"), with("[1,-2,", "[ 1 , -2 ,\n")})
        EXPECT_TRUE(svc::PkState::check(good)) << good;
}

TEST(PkState, IncompleteOrMistypedStatesAreRefused) {
    const std::string bad[] = {
        "", "5", "[" + kGood + "]", kGood + "x", kGood.substr(0, kGood.size() - 1),
        with("\"uid\":\"u1\",", ""), with("\"uid\":\"u1\"", "\"uid\":1"), with("\"len\":1", "\"len\":\"1\""),
        with("\"len\":1", "\"len\":1.5"), with("\"len\":1", "\"len\":2147483648"),
        with("\"status\":1", "\"status\":null"), with("\"dirX\":-0.6", "\"dirX\":\"left\""),
        with("\"updateTime\":4294967295", "\"updateTime\":-1"),
        with("\"updateTime\":4294967295", "\"updateTime\":4294967296"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5]"), with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,6.5]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,[6]]"), with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,{}]"),
        with("\"posXList\":[1,-2,3,4,5,6]", "\"posXList\":{}"), with("\"name\":\"n\"", "\"name\":{\"a\":1}"),
        with("\"name\":\"n\"", "\"name\":\"n\",\"name\":\"m\""),
        with("\"name\":\"n\"", "\"name\":\"n\",\"extra\":1"),
        with("\"uid\":\"u1\"", "\"uid\":\"u\\u0031\""),  // ids are never escaped
        with("\"name\":\"n\"", "\"name\":\"\\ude00\""),  // half a surrogate pair
        with("\"name\":\"n\"", "\"name\":\"\\x\""),
        with("\"name\":\"n\"", "\"name\":\"a\tb\""),  // a raw control character
        with("\"len\":1", "\"len\":01"), with("\"dirX\":-0.6", "\"dirX\":1e400"),
        with("\"dirX\":-0.6", "\"dirX\":.5"), with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,6,]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,99999999999999999999]"),
        // RapidJSON refuses these, so one of them in a relay made every other member's reply unreadable.
        with("\"dirY\":1", "\"dirY\":0e400"), with("\"dirY\":1", "\"dirY\":1E+309"),
        with("\"name\":\"n\"", "\"name\":\\\"n\""),  // a string that begins with a backslash
        with("\"name\":\"n\"", "\"name\":\\u0041\""),
        with("\"name\":\"n\"", "\"name\":\"\xc3\""),  // half a UTF-8 sequence
        with("\"uid\":", "\"\\u0075id\":"),           // an escaped member name
    };
    for (const auto& text : bad) EXPECT_FALSE(svc::PkState::check(text)) << text;
}

TEST(PkState, ValuesOutsideTheGameAreRefused) {
    // len 2 with 12 points in each list, heading (-0.6, 1), a point at (6, 6200).
    std::string base = with("\"len\":1", "\"len\":2");
    base.replace(base.find("[1,-2,3,4,5,6]"), 14, "[1,-2,3,4,5,6,1,2,3,4,5,6]");
    base.replace(base.find("[0,0,0,0,0,6200]"), 16, "[0,0,0,0,0,6200,0,0,0,0,0,0]");
    auto from = [&base](const std::string& a, const std::string& b) {
        std::string s = base;
        return s.replace(s.find(a), a.size(), b);
    };
    ASSERT_TRUE(svc::PkState::check(base));
    // The map edges with their margin, and longer lists than the segments need, pass.
    for (const auto& edge :
         {from("[1,-2,", "[10600,-1000,"), from("[0,0,0,0,0,6200,", "[-1000,0,0,0,0,6200,"),
          from("\"len\":2", "\"len\":1"), from("\"dirX\":-0.6", "\"dirX\":0")})
        EXPECT_TRUE(svc::PkState::check(edge)) << edge;
    const std::string bad[] = {
        from("\"len\":2", "\"len\":3"),  // 12 points for 3 segments
        from("\"len\":2", "\"len\":100000"),
        from("\"len\":2", "\"len\":0"),
        from("\"len\":2", "\"len\":-1"),
        from("\"status\":1", "\"status\":2"),
        from("\"status\":1", "\"status\":-1"),
        from("\"isInvincible\":0", "\"isInvincible\":5"),
        from("\"dirX\":-0.6,\"dirY\":1", "\"dirX\":0,\"dirY\":0"),
        from("\"dirX\":-0.6,\"dirY\":1", "\"dirX\":-0.0,\"dirY\":1e-200"),
        from("\"dirX\":-0.6", "\"dirX\":1e300"),
        from("[1,-2,", "[10601,-2,"),
        from("[1,-2,", "[1,-1001,"),
        from("[0,0,0,0,0,6200,", "[0,0,0,0,0,6201,"),
        from("[0,0,0,0,0,6200,", "[0,0,0,0,0,-2147483648,"),
        from("\"curSpeedScale\":2", "\"curSpeedScale\":3"),
        from("\"snakeScale\":0.7", "\"snakeScale\":2.5"),
        from("\"snakeScale\":0.7", "\"snakeScale\":0"),
        from("\"breakNum\":0", "\"breakNum\":-1"),
    };
    for (const auto& text : bad) EXPECT_FALSE(svc::PkState::check(text)) << text;
}

TEST(PkState, TheLongestSnakeTakesItsPointsAndNoMore) {
    auto longest = [](int points) {
        std::string list = "[0";
        for (int i = 1; i < points; ++i) list += ",0";
        std::string s = with("\"len\":1", "\"len\":2000");
        s.replace(s.find("[1,-2,3,4,5,6]"), 14, list + "]");
        s.replace(s.find("[0,0,0,0,0,6200]"), 16, list + "]");
        return s;
    };
    EXPECT_TRUE(svc::PkState::check(longest(12000)));
    EXPECT_FALSE(svc::PkState::check(longest(11999)));
    EXPECT_FALSE(svc::PkState::check(longest(12001)));
}
