// Reading the service's replies: well-formed ones in full, hostile ones without a crash, keeping
// what is valid.

#include <gtest/gtest.h>

#include "game/online/ReplyParser.h"
#include "tests/wire/SampleAccount.h"

namespace {

// The first entry carries all the members a reply may set here, the second only id, type and end
// time. Type 7 in the reply must arrive as LOGIN_GIFT.
TEST(ReplyParserActivities, ReadsEveryMemberInReplyOrder) {
    std::vector<UserInfo::PrizeInfo> entries;
    ASSERT_TRUE(ReplyParser::parseActivityList(
        R"([{"id":3,"type":7,"prizeDesc":"gift","startTime":"2026-01-01 00:00:00","endTime":"2026-12-31 23:59:59",)"
        R"("rate":2,"promptly":1,"propType":50},{"id":4,"type":5,"endTime":"2027-01-01 00:00:00"}])",
        entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 3);
    EXPECT_EQ(entries[0].type, UserInfo::PrizeInfo::Kind::LOGIN_GIFT);
    EXPECT_EQ(entries[0].prizeDesc, "gift");
    EXPECT_EQ(entries[0].startTime, "2026-01-01 00:00:00");
    EXPECT_EQ(entries[0].endTime, "2026-12-31 23:59:59");
    EXPECT_EQ(entries[0].rate, 2);
    EXPECT_EQ(entries[0].promptly, 1);
    EXPECT_EQ(entries[0].propType, 50);
    // The reply has no such member; a parsed entry starts out with 0.
    EXPECT_EQ(entries[0].isGet, 0);
    // Optional members that are missing stay neutral.
    EXPECT_EQ(entries[1].id, 4);
    EXPECT_EQ(entries[1].prizeDesc, "");
    EXPECT_EQ(entries[1].propType, 0);
}

// Separates two outcomes: a reply that is no list at all makes the parser return false, while a
// list with bad entries still returns true and merely loses those entries.
TEST(ReplyParserActivities, HostileRepliesNeverCrash) {
    struct Case {
        const char* reply;
        bool isList;
        // How many entries survive. It can be 0 although isList is true, as for a list holding
        // only a number, a string, null and an empty list.
        size_t kept;
    };
    // Id, type and end time decide whether an entry is kept. A wrongly typed rate or prizeDesc
    // does not cost the entry its place, so that row keeps 1. In the last row the entry with id
    // 3.5 is dropped and the one with id 9 stays.
    const Case cases[] = {
        {"not json", false, 0},
        {"{\"id\":1}", false, 0},
        {"[1, \"x\", null, []]", true, 0},
        {R"([{"id":"3","type":7,"endTime":"2030-01-01 00:00:00"}])", true, 0},  // id of another type
        {R"([{"id":3,"endTime":"2030-01-01 00:00:00"}])", true, 0},             // no type
        {R"([{"id":3,"type":7,"endTime":5}])", true, 0},                        // end time no text
        {R"([{"id":3,"type":7,"endTime":"2030-01-01 00:00:00","rate":"high","prizeDesc":[1]}])", true, 1},
        {R"([{"id":3.5,"type":7,"endTime":"x"},{"id":9,"type":3,"endTime":"2030-01-01 00:00:00"}])", true, 1},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so the size counts this reply's entries alone.
        std::vector<UserInfo::PrizeInfo> entries;
        EXPECT_EQ(ReplyParser::parseActivityList(c.reply, entries), c.isList) << c.reply;
        EXPECT_EQ(entries.size(), c.kept) << c.reply;
    }
}

// Unlike the activity list, an account is all or nothing: one bad member yields an empty optional.
// The good case is a round trip through the record's own reply form.
TEST(ReplyParserAccount, TakesOnlyWholeWellTypedAccounts) {
    auto account = ReplyParser::parseAccount(sampleAccount().toJson(wire::AccountRecord::Form::REPLY));
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->uid, "abc_123");
    EXPECT_EQ(account->goldNum, 250);
    EXPECT_EQ(account->propList, (std::vector<int>{1, 4, 5}));

    // A member of another type, a uid alone or gold of 2^40 refuse the whole record.
    for (const char* bad :
         {R"({"id":7,"uid":"w1","name":"n","goldNum":"lots","len":120,"propList":[1,"2",3]})",
          R"({"uid":"w1"})", R"({"uid":5,"len":3})", R"({"len":3})", "-1x", "[]"})
        EXPECT_FALSE(ReplyParser::parseAccount(bad).has_value()) << bad;
    // Starts from a reply that was accepted above and changes one member, so the refusal can only
    // come from the gold, which exceeds the largest 32-bit int, 2147483647.
    std::string rich = sampleAccount().toJson(wire::AccountRecord::Form::REPLY);
    // The 13 characters are "goldNum" with its quotes (9), the colon and 250. If the sample's gold
    // changes, find() misses and replace() throws.
    rich.replace(rich.find("\"goldNum\":250"), 13, "\"goldNum\":1099511627776");
    EXPECT_FALSE(ReplyParser::parseAccount(rich).has_value());
}

// The stray 7 between the rows leaves no gap, so row "b" moves up to index 1. Row "a" is kept, but
// its prop list [1] is not taken over.
TEST(ReplyParserBoard, RowsWithoutPropListsAndNonObjectsDropped) {
    std::vector<UserInfo::UserData> rows;
    ASSERT_TRUE(ReplyParser::parseBoardRows(R"([{"uid":"a","len":50,"propList":[1]},7,{"uid":"b","len":40}])",
                                            "lenTopBack", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].uid, "a");
    EXPECT_TRUE(rows[0].propList.empty());
    EXPECT_EQ(rows[1].len, 40);
    // An object in place of a list is refused as a whole; only the return value counts here, since
    // rows still holds the two from before.
    EXPECT_FALSE(ReplyParser::parseBoardRows("{}", "lenTopBack", rows));
}

TEST(ReplyParserJson, DeeplyNestedRepliesDoNotParse) {
    // Enough nesting to overflow a recursive parser's stack, inside and outside each reply's form.
    const std::string deep(200000, '[');
    // The nesting sits at the top level, inside a list, in a board row's propList and in an
    // account member the parsers do not know. Each text goes through all three parsers, which must
    // refuse it and leave their output lists empty.
    for (const std::string& reply : {deep, "[" + deep, "[{\"propList\":" + deep, "{\"uid\":\"a\",\"x\":" + deep}) {
        std::vector<UserInfo::PrizeInfo> entries;
        EXPECT_FALSE(ReplyParser::parseActivityList(reply, entries));
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(ReplyParser::parseAccount(reply).has_value());
        std::vector<UserInfo::UserData> rows;
        EXPECT_FALSE(ReplyParser::parseBoardRows(reply, "lenTopBack", rows));
        EXPECT_TRUE(rows.empty());
    }
}

TEST(ReplyParserText, IdListsPlacesAndBestLine) {
    EXPECT_EQ(ReplyParser::parseIdList("3,7,12"), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(ReplyParser::parseIdList("12"), (std::vector<int>{12}));
    // The empty piece and the "x" are skipped, and reading goes on to the 9 after them.
    EXPECT_EQ(ReplyParser::parseIdList("3,,x,9"), (std::vector<int>{3, 9}));

    int place = 0;
    EXPECT_TRUE(ReplyParser::parseInt("42", place));
    EXPECT_EQ(place, 42);
    EXPECT_FALSE(ReplyParser::parseInt("", place));
    // Eleven digits exceed the range of int, so the text is refused rather than cut down to some
    // other number.
    EXPECT_FALSE(ReplyParser::parseInt("99999999999", place));

    std::string name;
    int value = 0;
    // Name and value are separated by exactly three semicolons. Two are no separator, and a
    // separator with no number after it is refused as well.
    EXPECT_TRUE(ReplyParser::parseTopBest("Bob;;;120", name, value));
    EXPECT_EQ(name, "Bob");
    EXPECT_EQ(value, 120);
    EXPECT_FALSE(ReplyParser::parseTopBest("Bob;;120", name, value));
    EXPECT_FALSE(ReplyParser::parseTopBest("Bob;;;", name, value));
}

}  // namespace
