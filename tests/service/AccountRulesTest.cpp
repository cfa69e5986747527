// What the service does with accounts it is sent: identity card data are kept and never given
// out or logged, an upload of the game's "no card" text keeps them, only complete records are
// stored, the real-name verdict is the service's own, and prizes are taken once each.
#include <rapidjson/document.h>

#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

namespace {

// A complete record that the service accepts, with isCheck left at its default. The values matter
// beyond this helper: the test of incomplete uploads edits the serialized text by searching for
// pieces such as "len":50 and "propList":[1,3], so a value changed here must be changed there too.
wire::AccountRecord registered(const std::string& uid) {
    wire::AccountRecord r;
    r.uid = uid;
    r.name = "Name " + uid;
    r.cardId = "11010519491231002X";
    r.cardName = "Zhang San";
    r.goldNum = 300;
    r.len = 50;
    r.breakNum = 4;
    r.bestBreakTime = "2026-12-20 10:00:00";
    r.propList = {1, 3};
    return r;
}

}  // namespace

class AccountRulesTest : public StoreBackendTest {
protected:
    // Fetches the account as the game would: the reply body is ciphertext under settings.desKey,
    // so it is decrypted before it is parsed.
    std::optional<wire::AccountRecord> download(const std::string& uid) {
        return wire::AccountRecord::parse(
            wire::desDecrypt(client->form("method=getUserById&uid=" + uid).body, settings.desKey));
    }
    // Reads the service's store directly, past the masking done for replies. The result is
    // dereferenced unchecked, so the account must already exist.
    wire::AccountRecord stored(const std::string& uid) { return *service->store().account(uid); }
    // Takes raw JSON rather than a record, so a test can send text that AccountRecord would not
    // produce. The boundary R7 has to be the same in the body and in the content type.
    HttpReply uploadText(const std::string& uid, const std::string& json) {
        return client->post(svc::Api::kAccountPath.data(),
                            gameMultipart("R7", "encData", uid + "_enc", "application/octet-stream",
                                          wire::desEncrypt(json, settings.desKey), false),
                            boundaryType("R7"));
    }
    // The operator's verdict on the card, given while the service runs.
    int setVerdict(const std::string& uid, const std::string& verdict) {
        // Runs the built program against the same store and returns its exit status: 0 when the
        // verdict was set, 1 for an unknown account, 2 for a verdict it does not accept.
        return runCommand("account-check --uid " + uid + " --verdict " + verdict + " " + storeOption())
            .status;
    }
};

TEST_P(AccountRulesTest, CardDataAreStoredButNeverReturnedOrLogged) {
    // Capturing starts before the first upload, so whatever the service logs while storing or
    // refusing an account is searched below.
    testing::internal::CaptureStderr();
    ASSERT_EQ(uploadAccount(registered("alice")), "1");
    ASSERT_EQ(uploadAccount(registered("bob")), "1");
    // This upload is refused for its missing members, yet it carries a card number, so the
    // refusal's log output is tested as well.
    EXPECT_EQ(uploadText("carol", "{\"uid\":\"carol\",\"cardId\":\"11010519491231002X\"}").status, 400);
    auto mine = download("alice");
    std::string boards =
        form("method=userTop&type=len&startPos=0") + form("method=userTop&type=breakNum&startPos=0");
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->cardId, "11");
    EXPECT_EQ(mine->cardName, "11");
    EXPECT_EQ(mine->name, "Name alice");
    rapidjson::Document rows;
    // The boards are two JSON arrays put end to end. For "[a,b][c,d]" the search finds the first
    // "]" of the pair, and the +1 keeps it, leaving "[a,b]" to parse.
    rows.Parse(boards.substr(0, boards.find("][") + 1).c_str());
    ASSERT_TRUE(rows.IsArray());
    ASSERT_EQ(rows.Size(), 2u);
    for (const auto& row : rows.GetArray()) {
        EXPECT_STREQ(row["cardId"].GetString(), "11");
        EXPECT_STREQ(row["cardName"].GetString(), "11");
    }
    // Searches the raw text of both boards, including the second one, which is not parsed above.
    for (const char* secret : {"11010519491231002X", "Zhang San"}) {
        EXPECT_EQ(boards.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
    // The store still holds the real values, so "11" is put in on the way out and not when the
    // account is saved.
    EXPECT_EQ(stored("alice").cardId, "11010519491231002X");
    EXPECT_EQ(stored("alice").cardName, "Zhang San");
}

TEST_P(AccountRulesTest, NoCardUploadKeepsTheStoredCardAndTheVerdictIsTheServices) {
    auto alice = registered("alice");
    alice.isCheck = 1;  // a client cannot declare itself checked
    ASSERT_EQ(uploadAccount(alice), "1");
    EXPECT_EQ(stored("alice").isCheck, 0);
    ASSERT_EQ(setVerdict("alice", "1"), 0);
    EXPECT_EQ(setVerdict("nobody", "1"), 1);
    EXPECT_EQ(setVerdict("alice", "2"), 2);

    // What the game uploads after a download: the "11" it was given, a new length.
    auto again = *download("alice");
    again.len = 60;
    again.isCheck = 0;
    ASSERT_EQ(uploadAccount(again), "1");
    EXPECT_EQ(stored("alice").cardId, "11010519491231002X");
    EXPECT_EQ(stored("alice").cardName, "Zhang San");
    EXPECT_EQ(stored("alice").len, 60);
    // The upload said 0 and the verdict was 1: the client's isCheck is ignored in this direction
    // too.
    EXPECT_EQ(stored("alice").isCheck, 1);
    EXPECT_EQ(download("alice")->isCheck, 1);

    // A new registration replaces the card and needs a new verdict.
    again.cardName = "Li Si";
    // Only the name is new here; cardId is still the downloaded "11". The two members are judged
    // separately, so the stored number survives while the changed name resets the verdict.
    ASSERT_EQ(uploadAccount(again), "1");
    EXPECT_EQ(stored("alice").cardName, "Li Si");
    EXPECT_EQ(stored("alice").cardId, "11010519491231002X");
    EXPECT_EQ(stored("alice").isCheck, 0);
}

TEST_P(AccountRulesTest, OnlyCompleteWellTypedUploadsReplaceAnAccount) {
    ASSERT_EQ(uploadAccount(registered("alice")), "1");
    const std::string before = stored("alice").toJson(wire::AccountRecord::Form::REPLY);
    std::string full = registered("alice").toJson(wire::AccountRecord::Form::UPLOAD);
    // Edits a copy of the valid text. If the piece is not found, replace throws std::out_of_range,
    // so a changed serialization fails the test instead of sending the valid text unnoticed.
    auto with = [&full](const std::string& from, const std::string& to) {
        std::string s = full;
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string bad[] = {
        "{\"uid\":\"alice\"}",
        with(",\"goldNum\":300", ""),
        with("\"goldNum\":300", "\"goldNum\":\"300\""),
        with("\"len\":50", "\"len\":-5"),
        with("\"propList\":[1,3]", "\"propList\":[1,\"3\"]"),
        with("\"name\":\"Name alice\"", "\"name\":7"),
        with(",\"propList\":[1,3]", ""),
    };
    for (const auto& json : bad) {
        EXPECT_EQ(uploadText("alice", json).status, 400) << json;
        EXPECT_EQ(stored("alice").toJson(wire::AccountRecord::Form::REPLY), before) << json;
    }
    // The same helper with a valid value is accepted, which shows that the refusals above come
    // from the damage and not from the way the text is built.
    EXPECT_EQ(uploadText("alice", with("\"len\":50", "\"len\":51")).body, "1");
    EXPECT_EQ(stored("alice").len, 51);
}

TEST_P(AccountRulesTest, PrizesNeedAnAccountAndAnActivityAndAreTakenOnce) {
    ASSERT_EQ(uploadAccount(registered("bob")), "1");
    for (int id : {3, 12})
        ASSERT_EQ(service->store().addActivity(
                      {id, 3, "gold", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 1, 1, 5}),
                  id);
    // The order of the rows counts: prize 12 is refused in the third only because the first took
    // it.
    struct Case {
        const char* body;
        const char* reply;
    } cases[] = {
        {"method=saveUserPrize&uid=bob&prizeId=12", "1"},    {"method=saveUserPrize&uid=bob&prizeId=3", "1"},
        {"method=saveUserPrize&uid=bob&prizeId=12", "-1"},    // taken before
        {"method=saveUserPrize&uid=bob&prizeId=99", "-1"},    // no such activity
        {"method=saveUserPrize&uid=nobody&prizeId=3", "-1"},  // no such account
        {"method=saveUserPrize&uid=bob&prizeId=-3", "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(form(c.body), c.reply) << c.body;
    // The history follows the order of taking, 12 before 3, and the refused second request for 12
    // adds no entry.
    EXPECT_EQ(form("method=getPrizeHistory&uid=bob"), "12,3");
    EXPECT_EQ(form("method=getPrizeHistory&uid=nobody"), "-1");
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the tests above depend on this
// line.
SNAKE_EVERY_STORE(AccountRulesTest);
