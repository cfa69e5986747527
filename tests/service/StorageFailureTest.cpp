// A store that fails is never answered as "not found": every method that reads or writes a
// broken table answers HTTP 500 (the game's failed request), and what was stored is still there
// once the table works again. The tables are broken for real, from a second SQLite connection.
#include "ServiceFixture.h"
#include "wire/Des.h"

using namespace testing_service;

class StorageFailureTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(storeAlice());
    }

    std::filesystem::path database() const { return dir.path / svc::Service::kDatabaseFile; }
};

TEST_F(StorageFailureTest, EveryMethodOnABrokenTableAnswersFiveHundred) {
    struct Case {
        const char* table;
        const char* body;  // a form body, or "head upload"
    } cases[] = {
        {"t_account", "method=getUserById&uid=alice"},
        {"t_account_props", "method=getUserById&uid=alice"},
        {"t_account", "method=userTop&type=len&startPos=0"},
        {"t_account", "method=userTopPos&type=breakNum&uid=alice"},
        {"t_account", "method=topBest"},
        {"t_account", "head upload"},
        {"t_head", "method=getHead&uid=alice.png"},
        {"t_head", "method=getHeadZip"},
        {"t_prize", "method=getPrizeHistory&uid=alice"},
        {"t_prize", "method=saveUserPrize&uid=alice&prizeId=5"},
        {"t_activity", "method=activityInfo"},
        {"t_setting", "method=getVersion"},
    };
    auto ask = [this](const std::string& body) {
        if (body == "head upload") {
            std::string rand = "b0b1b2b3";
            return client->post(svc::Api::kHeadPath.data(),
                                gameMultipart(rand, "headData", "alice.png", "image/png", "NEWPNG", true),
                                boundaryType(rand));
        }
        return client->form(body);
    };
    for (const auto& c : cases) {
        breakTable(database(), c.table);
        auto reply = ask(c.body);
        EXPECT_EQ(reply.status, 500) << c.table << ": " << c.body;
        EXPECT_EQ(reply.body, "-1") << c.table << ": " << c.body;
        repairTable(database(), c.table);
        // SQLite reloads a changed schema when a statement steps, not when one fails to prepare
        // against the old one (a write into what it still takes for the view): a read first.
        ASSERT_EQ(form("method=getVersion"), "v1.1");
        EXPECT_EQ(ask(c.body).status, 200) << "after repair: " << c.body;
    }
}

// The case that lost accounts: the login's download failed and was taken for a new player.
TEST_F(StorageFailureTest, AFailedAccountReadIsNotANewPlayer) {
    breakTable(database(), "t_account");
    auto reply = client->form("method=getUserById&uid=alice");
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(wire::desDecrypt(reply.body, settings.desKey), "-1");
    repairTable(database(), "t_account");

    auto back = wire::AccountRecord::parse(
        wire::desDecrypt(client->form("method=getUserById&uid=alice").body, settings.desKey));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->goldNum, 900);
    EXPECT_EQ(back->propList, (std::vector<int>{1, 2, 3}));
}

TEST_F(StorageFailureTest, OperatorListingsFailInsteadOfListingNothing) {
    for (const char* table : {"t_account", "t_activity"}) breakTable(database(), table);
    const std::string data = " --data " + dir.path.string();
    EXPECT_EQ(runCommand("account-list" + data).status, 1);
    EXPECT_EQ(runCommand("activity-list" + data).status, 1);
}
