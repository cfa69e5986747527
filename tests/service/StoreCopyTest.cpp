// copy-store into an SQLite folder and into PostgreSQL: a copy that fails partway can be run
// again and ends with everything once, and a target holding anything else is left untouched.
#include <libpq-fe.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ServiceFixture.h"

using namespace testing_service;

namespace {

class StoreCopyTest : public ServiceTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::POSTGRES && !PostgresServer::shared().reason().empty())
            GTEST_SKIP() << PostgresServer::shared().reason();
        ServiceTest::SetUp();
        // The source: two accounts with heads and prizes, an activity and a version.
        storeAlice();
        wire::AccountRecord bob;
        bob.uid = "bob";
        bob.name = "Bob";
        bob.len = 40;  // ties with alice: the board keeps the older first
        bob.propList = {5};
        ASSERT_EQ(uploadAccount(bob), "1");
        ASSERT_EQ(uploadHead("bob.png", "BOBPNG"), "1");
        ASSERT_EQ(form("method=saveUserPrize&uid=bob&prizeId=4"), "1");
        ASSERT_EQ(runCommand("account-check --uid alice --verdict 1 " + storeOption()).status, 0);
        service->store().setVersion("v2.0");
        freshTarget();
    }

    // A new empty target with its tables.
    void freshTarget() {
        if (GetParam() == StoreKind::POSTGRES) {
            target = PostgresServer::shared().freshDatabase();
        } else {
            targetFolder = targetDir.path / std::to_string(++targets);
            std::filesystem::create_directories(targetFolder);
            target = "sqlite:" + targetFolder.string();
        }
        ASSERT_EQ(runCommand("migrate --store " + target).status, 0);
    }

    // SQL on the target behind the service's back.
    void onTarget(const std::string& sql) {
        if (GetParam() == StoreKind::SQLITE) return execOn(targetFolder / svc::Service::kDatabaseFile, sql);
        PGconn* conn = PQconnectdb(target.c_str());
        PGresult* r = PQexec(conn, sql.c_str());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(conn);
        PQclear(r);
        PQfinish(conn);
    }
    // The target refuses to store the account uid, as a full disk would.
    void refuseAccount(const std::string& uid) {
        if (GetParam() == StoreKind::SQLITE) {
            onTarget("CREATE TRIGGER refuse BEFORE INSERT ON t_account WHEN NEW.uid = '" + uid +
                     "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        } else {
            onTarget(
                "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.uid = '" + uid +
                "' THEN RAISE EXCEPTION 'disk full'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
                "CREATE TRIGGER refuse BEFORE INSERT ON t_account FOR EACH ROW EXECUTE FUNCTION refuse()");
        }
    }
    void acceptAgain() {
        onTarget(GetParam() == StoreKind::SQLITE ? "DROP TRIGGER refuse"
                                                 : "DROP TRIGGER refuse ON t_account");
    }
    // A copy that stopped after alice, as a full disk stops it.
    void copyStoppedAfterAlice() {
        refuseAccount("bob");
        EXPECT_EQ(runCommand(copyCommand()).status, 1);
        acceptAgain();
    }

    // Everything a store keeps, as one text to compare.
    static std::string everything(svc::Store& store) {
        std::string out;
        auto accounts = store.accounts();
        if (!accounts.isFound()) return "unreadable";
        for (const auto& listed : *accounts) {
            // Ids may differ (a failed insert uses one up in PostgreSQL); their order shows on the board.
            out += store.account(listed.uid)->toJson(wire::AccountRecord::Form::UPLOAD) + " head ";
            auto head = store.head(listed.uid);
            out += head.isFound() ? *head : "none";
            out += " prizes";
            auto prizes = store.prizes(listed.uid);
            for (int p : *prizes) out += " " + std::to_string(p);
            out += "\n";
        }
        auto activities = store.activities();
        for (const auto& a : *activities)
            out += "activity " + std::to_string(a.id) + " " + a.prizeDesc + "\n";
        auto board = store.board(svc::Store::Board::LEN, 0, 10);
        for (const auto& row : *board) out += "board " + row.uid + "\n";
        return out + "version " + *store.version();
    }
    std::unique_ptr<svc::Store> openTarget() {
        svc::Settings s = settings;
        std::string error;
        EXPECT_TRUE(s.set("store", target, error)) << error;
        auto store = svc::openStore(s, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::string targetNow() {
        auto store = openTarget();
        return store ? everything(*store) : "unopened";
    }
    std::string copyCommand() { return "copy-store sqlite:" + dir.path.string() + " " + target; }

    TempDir targetDir;
    std::filesystem::path targetFolder;  // SQLite's
    int targets = 0;
    std::string target;
};

}  // namespace

TEST_P(StoreCopyTest, ACopyThatFailedPartwayRunsAgainToEverythingOnce) {
    copyStoppedAfterAlice();
    const std::string stopped = targetNow();
    EXPECT_NE(stopped.find("\"alice\""), std::string::npos);  // what came before the failure stays
    EXPECT_EQ(stopped.find("\"bob\""), std::string::npos);

    auto again = runCommand(copyCommand());
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "2 accounts, 2 heads, 2 prizes, 1 activities copied\n");
    EXPECT_EQ(targetNow(), everything(service->store()));
    EXPECT_EQ(runCommand(copyCommand()).status, 1);  // nothing left to copy: never merged twice
    EXPECT_EQ(targetNow(), everything(service->store()));
}

TEST_P(StoreCopyTest, ATargetHoldingMoreThanAPartOfThisCopyIsLeftAsItWas) {
    struct Case {
        const char* what;
        std::function<void(svc::Store&)> change;  // made in the target after the copy stopped
    } cases[] = {
        {"an account of its own",
         [](svc::Store& s) {
             wire::AccountRecord carol;
             carol.uid = "carol";
             s.saveAccount(carol);
         }},
        {"alice changed since",
         [](svc::Store& s) {
             wire::AccountRecord alice = *s.account("alice");
             alice.goldNum += 1;
             s.saveAccount(alice);
         }},
        {"another head for alice", [](svc::Store& s) { s.saveHead("alice", "OTHER"); }},
        {"a prize alice took there",
         [](svc::Store& s) {
             s.addActivity({9, 3, "gold", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 1, 1, 10});
             s.addPrize("alice", 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshTarget();
        copyStoppedAfterAlice();
        c.change(*openTarget());
        const std::string held = targetNow();
        auto refused = runCommand(copyCommand());
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(targetNow(), held);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, StoreCopyTest, ::testing::Values(StoreKind::SQLITE, StoreKind::POSTGRES),
                         storeKindName);
