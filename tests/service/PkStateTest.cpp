// The state check of the relay: only complete, well-typed states pass.
#include <gtest/gtest.h>

#include "service/rooms/PkState.h"

namespace {

const std::string kGood =
    "{\"uid\":\"u1\",\"name\":\"n\",\"roomId\":\"7\",\"playerId\":3,\"curSpeedScale\":2,\"len\":1,"
    "\"breakNum\":0,"
    "\"snakeScale\":0.7,\"isInvincible\":0,\"status\":1,\"dirX\":-0.6,\"dirY\":1,\"posXList\":[1,-2,3,4,5,6],"
    "\"posYList\":[0,0,0,0,0,2147483647],\"updateTime\":4294967295}";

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
        "",
        "5",
        "[" + kGood + "]",
        kGood + "x",
        kGood.substr(0, kGood.size() - 1),
        with("\"uid\":\"u1\",", ""),
        with("\"uid\":\"u1\"", "\"uid\":1"),
        with("\"len\":1", "\"len\":\"1\""),
        with("\"len\":1", "\"len\":1.5"),
        with("\"len\":1", "\"len\":2147483648"),
        with("\"status\":1", "\"status\":null"),
        with("\"dirX\":-0.6", "\"dirX\":\"left\""),
        with("\"updateTime\":4294967295", "\"updateTime\":-1"),
        with("\"updateTime\":4294967295", "\"updateTime\":4294967296"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,6.5]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,[6]]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,{}]"),
        with("\"posXList\":[1,-2,3,4,5,6]", "\"posXList\":{}"),
        with("\"name\":\"n\"", "\"name\":{\"a\":1}"),
        with("\"name\":\"n\"", "\"name\":\"n\",\"name\":\"m\""),
        with("\"name\":\"n\"", "\"name\":\"n\",\"extra\":1"),
        with("\"uid\":\"u1\"", "\"uid\":\"u\\u0031\""),  // ids are never escaped
        with("\"name\":\"n\"", "\"name\":\"\\ude00\""),  // half a surrogate pair
        with("\"name\":\"n\"", "\"name\":\"\\x\""),
        with("\"name\":\"n\"", "\"name\":\"a\tb\""),  // a raw control character
        with("\"len\":1", "\"len\":01"),
        with("\"dirX\":-0.6", "\"dirX\":1e400"),
        with("\"dirX\":-0.6", "\"dirX\":.5"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,6,]"),
        with("[1,-2,3,4,5,6]", "[1,-2,3,4,5,99999999999999999999]"),
    };
    for (const auto& text : bad) EXPECT_FALSE(svc::PkState::check(text)) << text;
}
