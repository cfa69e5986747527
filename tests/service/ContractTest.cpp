// Every form method through the real server: the replies the game relies on and the "-1" cases.
#include <rapidjson/document.h>

#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

wire::AccountRecord account(const std::string& uid, int len, int breakNum) {
    wire::AccountRecord r;
    r.uid = uid;
    r.name = "name-" + uid;
    r.len = len;
    r.breakNum = breakNum;
    r.goldNum = 100;
    r.bestBreakTime = "2026-12-23";
    r.propList = {2, 5};
    return r;
}

std::vector<std::string> uidsOf(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    std::vector<std::string> uids;
    if (!doc.IsArray()) return uids;
    for (const auto& row : doc.GetArray()) uids.push_back(row["uid"].GetString());
    return uids;
}

}  // namespace

TEST_P(StoreBackendTest, PlainAnswersOfAnEmptyService) {
    struct Case {
        const char* body;
        const char* reply;
    } cases[] = {
        {"method=checkNet", "A"},
        {"method=getVersion", "v1.1"},
        {"method=topBest", "-1"},
        {"method=activityInfo", "-1"},
        {"method=getHeadZip", "-1"},
        {"method=getPrizeHistory&uid=nobody", "-1"},
        {"method=userTop&type=len&startPos=0", "-1"},
        {"method=userTopPos&type=breakNum&uid=nobody", "-1"},
        {"method=getHead&uid=nobody.png", "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(form(c.body), c.reply) << c.body;
}

TEST_P(StoreBackendTest, AccountDownloadIsEncryptedAndMinusOneForStrangers) {
    auto none = client->form("method=getUserById&uid=stranger");
    EXPECT_EQ(wire::desDecrypt(none.body, settings.desKey), "-1");

    ASSERT_EQ(uploadAccount(account("alice", 30, 4)), "1");
    auto reply = client->form("method=getUserById&uid=alice");
    auto back = wire::AccountRecord::parse(wire::desDecrypt(reply.body, settings.desKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 1);
    EXPECT_EQ(back->name, "name-alice");
    EXPECT_EQ(back->len, 30);
    EXPECT_EQ(back->propList, (std::vector<int>{2, 5}));

    // A second upload replaces the account (props too) and keeps its id.
    auto changed = account("alice", 31, 4);
    changed.propList = {7};
    ASSERT_EQ(uploadAccount(changed), "1");
    back = wire::AccountRecord::parse(
        wire::desDecrypt(client->form("method=getUserById&uid=alice").body, settings.desKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 1);
    EXPECT_EQ(back->len, 31);
    EXPECT_EQ(back->propList, (std::vector<int>{7}));
}

TEST_P(StoreBackendTest, BoardsPageInRankingOrderAndGiveOwnPlaces) {
    // 25 accounts: len rises with the number, kills fall; "p07" and "p08" tie on kills.
    for (int i = 0; i < 25; ++i) {
        char uid[8];
        std::snprintf(uid, sizeof uid, "p%02d", i);
        ASSERT_EQ(uploadAccount(account(uid, 100 + i, i == 8 ? 50 - 7 : 50 - i)), "1");
    }
    auto first = uidsOf(form("method=userTop&type=len&startPos=0"));
    ASSERT_EQ(first.size(), 20u);  // the page size
    EXPECT_EQ(first.front(), "p24");
    EXPECT_EQ(first.back(), "p05");
    auto second = uidsOf(form("method=userTop&type=len&startPos=20"));
    EXPECT_EQ(second, (std::vector<std::string>{"p04", "p03", "p02", "p01", "p00"}));
    EXPECT_EQ(form("method=userTop&type=len&startPos=25"), "-1");

    auto kills = uidsOf(form("method=userTop&type=breakNum&startPos=5"));
    ASSERT_GE(kills.size(), 4u);
    EXPECT_EQ(kills[2], "p07");  // equal kills: the older account first
    EXPECT_EQ(kills[3], "p08");

    EXPECT_EQ(form("method=userTopPos&type=len&uid=p24"), "1");
    EXPECT_EQ(form("method=userTopPos&type=len&uid=p00"), "25");
    EXPECT_EQ(form("method=userTopPos&type=breakNum&uid=p08"), "9");
    EXPECT_EQ(form("method=topBest"), "name-p24;;;124");

    // Board rows carry the account members but no prop list.
    std::string page = form("method=userTop&type=breakNum&startPos=0");
    EXPECT_EQ(page.find("propList"), std::string::npos);
    EXPECT_NE(page.find("\"bestBreakTime\":\"2026-12-23\""), std::string::npos);
    for (const char* bad : {"method=userTop&type=gold&startPos=0", "method=userTop&type=len&startPos=-3",
                            "method=userTop&type=len&startPos=x", "method=userTop&type=len"})
        EXPECT_EQ(form(bad), "-1") << bad;
}

TEST_P(StoreBackendTest, PrizesAndActivities) {
    svc::Activity a{0, 3, "gold for all", "2026-12-01 00:00:00", "2027-01-01 00:00:00", 2, 1, 500};
    ASSERT_EQ(service->store().addActivity(a), 1);
    a.type = 5;
    a.prizeDesc = "notice \"quoted\"";
    ASSERT_EQ(service->store().addActivity(a), 2);

    ASSERT_EQ(uploadAccount(account("bob", 10, 1)), "1");
    EXPECT_EQ(form("method=saveUserPrize&uid=bob&prizeId=2"), "1");
    form("method=saveUserPrize&uid=bob&prizeId=1");
    form("method=saveUserPrize&uid=bob&prizeId=2");  // taken twice, kept once
    EXPECT_EQ(form("method=getPrizeHistory&uid=bob"), "2,1");
    EXPECT_EQ(form("method=getPrizeHistory&uid=carol"), "-1");

    EXPECT_EQ(
        form("method=activityInfo"),
        "[{\"id\":1,\"type\":3,\"prizeDesc\":\"gold for all\",\"startTime\":\"2026-12-01 00:00:00\","
        "\"endTime\":\"2027-01-01 00:00:00\",\"rate\":2,\"promptly\":1,\"propType\":500},"
        "{\"id\":2,\"type\":5,\"prizeDesc\":\"notice \\\"quoted\\\"\",\"startTime\":\"2026-12-01 00:00:00\","
        "\"endTime\":\"2027-01-01 00:00:00\",\"rate\":2,\"promptly\":1,\"propType\":500}]");

    service->store().setVersion("v1.2");
    EXPECT_EQ(form("method=getVersion"), "v1.2");
}

TEST_P(StoreBackendTest, LongRepliesAreGzippedOnlyWhenAsked) {
    for (int i = 0; i < 20; ++i) uploadAccount(account("g" + std::to_string(i), i, i));
    auto plain = client->post(svc::Api::kFormPath.data(), "method=userTop&type=len&startPos=0");
    EXPECT_EQ(plain.header("Content-Encoding"), "");
    auto packed =
        client->post(svc::Api::kFormPath.data(), "method=userTop&type=len&startPos=0", "", "gzip, deflate");
    EXPECT_EQ(packed.header("Content-Encoding"), "gzip");
    EXPECT_LT(packed.body.size(), plain.body.size());
    EXPECT_EQ(packed.body.substr(0, 2), "\x1f\x8b");
}

SNAKE_EVERY_STORE(StoreBackendTest);
