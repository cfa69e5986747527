#include <gtest/gtest.h>

#include "wire/AccountRecord.h"

namespace {

wire::AccountRecord sample() {
    wire::AccountRecord r;
    r.id = 7;
    r.uid = "abc_123";
    r.name = "Snake \"One\"";
    r.cardId = "110";
    r.cardName = "Li";
    r.isCheck = 1;
    r.goldNum = 250;
    r.len = 42;
    r.breakNum = 3;
    r.bestBreakNum = 9;
    r.bestBreakTime = "2026-12-01 10:00:00";
    r.onLine = 1;
    r.haveAd = 0;
    r.propList = {1, 4, 5};
    return r;
}

}  // namespace

TEST(AccountRecord, UploadWritesMembersInClientOrderWithoutId) {
    EXPECT_EQ(sample().toJson(wire::AccountRecord::Form::UPLOAD),
              "{\"uid\":\"abc_123\",\"name\":\"Snake \\\"One\\\"\",\"cardId\":\"110\",\"cardName\":\"Li\","
              "\"isCheck\":1,\"goldNum\":250,\"len\":42,\"breakNum\":3,\"bestBreakNum\":9,"
              "\"bestBreakTime\":\"2026-12-01 10:00:00\",\"onLine\":1,\"haveAD\":0,\"propList\":[1,4,5]}");
}

TEST(AccountRecord, ReplyRoundTripsAndBoardRowOmitsProps) {
    auto reply = sample().toJson(wire::AccountRecord::Form::REPLY);
    EXPECT_EQ(reply.rfind("{\"id\":7,\"uid\"", 0), 0u);
    auto back = wire::AccountRecord::parse(reply);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(wire::AccountRecord::Form::REPLY), reply);

    auto row = sample().toJson(wire::AccountRecord::Form::BOARD_ROW);
    EXPECT_EQ(row.find("propList"), std::string::npos);
    auto rowBack = wire::AccountRecord::parse(reply, false);
    ASSERT_TRUE(rowBack);
    EXPECT_TRUE(rowBack->propList.empty());
}

TEST(AccountRecord, ForeignTypesKeepDefaultsAndNonObjectsAreRefused) {
    auto r = wire::AccountRecord::parse(
        "{\"uid\":5,\"name\":\"n\",\"goldNum\":\"9\",\"len\":1.5,\"breakNum\":99999999999,"
        "\"propList\":[1,\"x\",null,2.5,3],\"haveAD\":true}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->uid, "");
    EXPECT_EQ(r->name, "n");
    EXPECT_EQ(r->goldNum, 0);
    EXPECT_EQ(r->len, 0);
    EXPECT_EQ(r->breakNum, 0);
    EXPECT_EQ(r->haveAd, 0);
    EXPECT_EQ(r->propList, (std::vector<int>{1, 3}));

    EXPECT_TRUE(wire::AccountRecord::parse("{\"propList\":{\"a\":1}}"));
    for (const char* bad : {"", "-1", "[1,2]", "\"x\"", "{\"uid\":", "null", "{\"uid\":\"a\"} junk"})
        EXPECT_FALSE(wire::AccountRecord::parse(bad)) << bad;
}

TEST(AccountRecord, EmbeddedZeroBytesSurvive) {
    wire::AccountRecord r;
    r.name = std::string("a\0b", 3);
    auto back = wire::AccountRecord::parse(r.toJson(wire::AccountRecord::Form::UPLOAD));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, r.name);
}
