#include <gtest/gtest.h>

#include "tests/wire/SampleAccount.h"
#include "wire/AccountRecord.h"

TEST(AccountRecord, UploadWritesMembersInClientOrderWithoutId) {
    EXPECT_EQ(sampleAccount().toJson(wire::AccountRecord::Form::UPLOAD), kSampleAccountUpload);
}

TEST(AccountRecord, ReplyRoundTripsAndBoardRowOmitsProps) {
    auto reply = sampleAccount().toJson(wire::AccountRecord::Form::REPLY);
    EXPECT_EQ(reply.rfind("{\"id\":7,\"uid\"", 0), 0u);
    auto back = wire::AccountRecord::parse(reply);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(wire::AccountRecord::Form::REPLY), reply);

    auto row = sampleAccount().toJson(wire::AccountRecord::Form::BOARD_ROW);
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
