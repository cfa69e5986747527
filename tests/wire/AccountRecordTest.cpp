/*
 * Checks how account records are written as JSON and read back in two ways. The lenient parse
 * keeps a default for a member it cannot use and refuses only text that is not one whole JSON
 * object. The strict parseChecked and readChecked are told which form to expect, refuse the entire
 * record for one bad member and give a reason. Strict cases start from a valid sample reply with a
 * single member swapped or removed, so a refusal can be traced to that member.
 */
#include <gtest/gtest.h>

#include "tests/wire/SampleAccount.h"
#include "wire/AccountRecord.h"

TEST(AccountRecord, UploadWritesMembersInClientOrderWithoutId) {
    EXPECT_EQ(sampleAccount().toJson(wire::AccountRecord::Form::UPLOAD), kSampleAccountUpload);
}

TEST(AccountRecord, ReplyRoundTripsAndBoardRowOmitsProps) {
    auto reply = sampleAccount().toJson(wire::AccountRecord::Form::REPLY);
    // rfind from position 0 can match only at the start, so this is a prefix test: the id is
    // written first.
    EXPECT_EQ(reply.rfind("{\"id\":7,\"uid\"", 0), 0u);
    auto back = wire::AccountRecord::parse(reply);
    ASSERT_TRUE(back);
    // Writing the parsed record again and comparing the text covers each member the reply form
    // holds, without naming them one by one.
    EXPECT_EQ(back->toJson(wire::AccountRecord::Form::REPLY), reply);

    auto row = sampleAccount().toJson(wire::AccountRecord::Form::BOARD_ROW);
    EXPECT_EQ(row.find("propList"), std::string::npos);
    // The full reply is parsed here, not the board row, so the empty list comes from the false
    // argument and not from a missing member.
    auto rowBack = wire::AccountRecord::parse(reply, false);
    ASSERT_TRUE(rowBack);
    EXPECT_TRUE(rowBack->propList.empty());
}

TEST(AccountRecord, ForeignTypesKeepDefaultsAndNonObjectsAreRefused) {
    // A value of the wrong type is not converted: "9" does not become 9, 1.5 is not cut to 1, true
    // is not 1, and 99999999999, too large for 32 bits, is not wrapped. In propList just the
    // unusable elements are dropped, which leaves 1 and 3.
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
    // "-1" matters most here: the service sends it in place of a record, and it must not be read
    // as an empty account.
    for (const char* bad : {"", "-1", "[1,2]", "\"x\"", "{\"uid\":", "null", "{\"uid\":\"a\"} junk"})
        EXPECT_FALSE(wire::AccountRecord::parse(bad)) << bad;
}

TEST(AccountRecord, EmbeddedZeroBytesSurvive) {
    wire::AccountRecord r;
    // The explicit length keeps all three bytes; code that handled the name as a C string would
    // bring back only "a".
    r.name = std::string("a\0b", 3);
    auto back = wire::AccountRecord::parse(r.toJson(wire::AccountRecord::Form::UPLOAD));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, r.name);
}

// ---- the strict check: a record is taken whole or not at all

namespace {

using Form = wire::AccountRecord::Form;

// The sample reply with one member's JSON replaced (or, with an empty value, removed).
std::string sampleReplyWith(const std::string& key, const std::string& value) {
    const std::string reply = sampleAccount().toJson(Form::REPLY);
    rapidjson::Document document;
    document.Parse(reply.data(), reply.size());
    document.RemoveMember(key.c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    std::string text(buffer.GetString(), buffer.GetSize());
    if (value.empty()) return text;
    text.pop_back();  // the closing brace
    return text + ",\"" + key + "\":" + value + "}";
}

// Gives count ones, so 3 makes [1,1,1]; a count below 1 still gives [1].
std::string propIds(int count) {
    std::string list = "[1";
    for (int i = 1; i < count; ++i) list += ",1";
    return list + "]";
}

}  // namespace

TEST(AccountRecordCheck, CompleteRecordsOfEveryFormPass) {
    std::string why;
    auto reply = wire::AccountRecord::parseChecked(sampleAccount().toJson(Form::REPLY), Form::REPLY, why);
    ASSERT_TRUE(reply) << why;
    EXPECT_EQ(reply->toJson(Form::REPLY), sampleAccount().toJson(Form::REPLY));

    auto upload = wire::AccountRecord::parseChecked(kSampleAccountUpload, Form::UPLOAD, why);
    ASSERT_TRUE(upload) << why;
    EXPECT_EQ(upload->id, 0);  // the service numbers accounts
    EXPECT_EQ(upload->toJson(Form::UPLOAD), kSampleAccountUpload);

    // A board row passes without propList, while a reply lacking it is refused in the next test:
    // the form decides which members are required.
    auto row =
        wire::AccountRecord::parseChecked(sampleAccount().toJson(Form::BOARD_ROW), Form::BOARD_ROW, why);
    ASSERT_TRUE(row) << why;
    EXPECT_TRUE(row->propList.empty());

    // Edges still inside the bounds.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"goldNum", "0"},
                                                          {"goldNum", "1000000000"},
                                                          {"propList", "[]"},
                                                          {"propList", "[200,1,1]"},
                                                          {"propList", propIds(1000)},
                                                          {"uid", "\"" + std::string(64, 'a') + "\""},
                                                          {"name", "\"\""}})
        EXPECT_TRUE(wire::AccountRecord::parseChecked(sampleReplyWith(key, value), Form::REPLY, why))
            << key << "=" << value << ": " << why;
}

TEST(AccountRecordCheck, IncompleteMistypedOrOutOfRangeRecordsAreRefusedWhole) {
    // Several cases lie one step past an edge that passes above: 1000000001 gold, a uid of 65
    // characters, prop id 201, a list of 1001. 2^40 has only zeros in its low 32 bits, so a check
    // made after narrowing would see 0 and let it through.
    const std::pair<const char*, std::string> cases[] = {
        {"id", ""},  // a reply names the account's number
        {"uid", ""},
        {"name", ""},
        {"bestBreakTime", ""},
        {"propList", ""},
        {"uid", "5"},
        {"uid", "\"\""},
        {"uid", "\"../x\""},
        {"uid", "\"" + std::string(65, 'a') + "\""},
        {"name", "7"},
        {"name", "\"" + std::string(1025, 'n') + "\""},
        {"goldNum", "\"9\""},
        {"goldNum", "1099511627776"},  // 2^40
        {"goldNum", "1000000001"},
        {"goldNum", "-1"},
        {"len", "1.5"},
        {"breakNum", "true"},
        {"bestBreakNum", "null"},
        {"isCheck", "2"},
        {"onLine", "-1"},
        {"haveAD", "true"},
        {"id", "-3"},
        {"propList", "{\"a\":1}"},
        {"propList", "[1,\"2\"]"},
        {"propList", "[0]"},
        {"propList", "[201]"},
        {"propList", propIds(1001)},
    };
    for (const auto& [key, value] : cases) {
        // Declared anew for each case, so a reason left by an earlier refusal cannot pass for this
        // one's.
        std::string why;
        EXPECT_FALSE(wire::AccountRecord::parseChecked(sampleReplyWith(key, value), Form::REPLY, why))
            << key << "=" << value;
        EXPECT_FALSE(why.empty()) << key;
    }
    // The target is left as it was.
    wire::AccountRecord kept = sampleAccount();
    rapidjson::Document document;
    // The id and uid are acceptable but the other members are missing. A reader that filled the
    // target as it went would have changed the id from 7 to 1 before noticing.
    document.Parse(R"({"id":1,"uid":"x"})");
    std::string why;
    EXPECT_FALSE(wire::AccountRecord::readChecked(document, Form::REPLY, kept, why));
    EXPECT_EQ(kept.toJson(Form::REPLY), sampleAccount().toJson(Form::REPLY));
}

TEST(AccountRecordCheck, NonRecordsAndDeepNestingAreRefused) {
    std::string why;
    for (const char* bad : {"", "-1", "[1,2]", "\"x\"", "null", "{\"uid\":", "{} junk"})
        EXPECT_FALSE(wire::AccountRecord::parseChecked(bad, Form::REPLY, why)) << bad;
    // Nesting deeper than any stack: parsed without recursion, then refused.
    const std::string deep = "{\"propList\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // Recursion would show here as a crash of the whole test program, not as a failed expectation.
    EXPECT_FALSE(wire::AccountRecord::parseChecked(deep, Form::UPLOAD, why));
}
