/*
 * Exercises the account database through a real file: creating accounts, reading them back into
 * the shared UserInfo, replacing them with data from the service, and recovering from failed
 * statements or a broken file. Calls need an open handle, and a failed statement closes it, so
 * tests open again after provoking one. Besides return values, the tests look at the raw rows
 * through column(), the captured uploads, the log lines and the count of main menu openings, which
 * together show whether a failed write left any trace.
 */
#include <fstream>

#include "ProfileFixture.h"
#include "TestClock.h"
#include "game/common/Global.h"
#include "tests/wire/SampleAccount.h"

using Database = ProfileTest;

// The names and props come from the fixture's tables, while the account table is empty. A missing
// account row gives an empty uid, not an error.
TEST_F(Database, FreshInstallHasNeitherAccount) {
    ASSERT_TRUE(db->openSqlite());
    EXPECT_TRUE(db->isVisitorFirstLanding());
    EXPECT_FALSE(db->isWeixinRecordLocal());
    EXPECT_EQ(db->getUid(MySqlite::kVisitorRowId), "");
    EXPECT_EQ(db->getAllName(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    auto props = db->getAllPropInfo();
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[1].id, 101);
    EXPECT_EQ(props[1].name, "magnet");
}

TEST_F(Database, VisitorCreationReadsBackDefaultsAndMirrorsOnce) {
    // The new row takes its best-break date from the clock, so the clock is fixed to make that
    // date predictable.
    FixedClock clock(localEpoch(2026, 3, 4, 10, 0, 0));
    UserInfo* user = UserInfo::getInstance();
    ASSERT_TRUE(db->openSqlite());
    user->readVisitorUserData("Guest'7");
    EXPECT_FALSE(db->isVisitorFirstLanding());
    EXPECT_EQ(user->uid.size(), 31u);
    EXPECT_EQ(user->uid, db->getUid(MySqlite::kVisitorRowId));
    EXPECT_EQ(user->name, "Guest'7");
    EXPECT_EQ(user->goldNum, 0);
    EXPECT_EQ(user->len, 0);
    EXPECT_EQ(user->breakNum, 0);
    EXPECT_EQ(user->bestBreakTime, "2026-03-04");
    EXPECT_EQ(user->ownedPlayers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].cardId, "11");
    EXPECT_EQ(uploads[0].cardName, "11");
    EXPECT_EQ(uploads[0].propList, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The selected value does not matter: column() gives one entry per row, so this counts the
    // stored props.
    EXPECT_EQ(column("select NULL from t_user_props where uid='" + user->uid + "'").size(), 7u);

    // The login's load runs once however often the screen asks.
    user->readVisitorUserData();
    user->readVisitorUserData();
    // Creation made the first upload. The first of the two calls above loads the row and makes the
    // second; the other finds the data already read and does nothing.
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_EQ(user->ownedPlayers.size(), 7u);  // prop rows are never added twice
}

TEST_F(Database, ScrambledCountersDifferOnDiskAndReadBack) {
    UserInfo* user = UserInfo::getInstance();
    ASSERT_TRUE(db->openSqlite());
    ASSERT_TRUE(db->initVisitorDB("v"));
    // Loads the new row into the profile before the setters run on that account.
    db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
    struct Case {
        const char* column;
        // Lambdas without captures convert to plain function pointers, so one table can drive four
        // different setters.
        bool (*write)(MySqlite*, int);
        // Pointer to the profile field that the column is loaded into, read below as
        // user->*(c.member).
        int UserInfo::*member;
        int value;
    } cases[] = {
        {"goldNum", [](MySqlite* d, int n) { return d->setGoldNum(n); }, &UserInfo::goldNum, 12345},
        {"len", [](MySqlite* d, int n) { return d->setLen(n); }, &UserInfo::len, 7},
        {"breakNum", [](MySqlite* d, int n) { return d->setBreakNum(n); }, &UserInfo::breakNum, 987654321},
        {"bestBreakNum", [](MySqlite* d, int n) { return d->setBestBreakNum(n, "2026-01-02"); },
         &UserInfo::bestBreakNum, 42},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.write(db, c.value)) << c.column;
        std::string stored = column(std::string("select ") + c.column + " from t_user")[0];
        // The plain digits must not be readable in the file; encryData turns the stored text back
        // into them.
        EXPECT_NE(stored, std::to_string(c.value)) << c.column;
        EXPECT_EQ(MySqlite::encryData(stored), std::to_string(c.value)) << c.column;
        // Reading the row again makes the check below depend on the stored value, not on what the
        // setter may have left in memory.
        db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
        EXPECT_EQ(user->*(c.member), c.value) << c.column;
    }
    // The date was written by the same call as the best-break count.
    EXPECT_EQ(user->bestBreakTime, "2026-01-02");
}

TEST_F(Database, TextsWithQuotesAreStoredUnchanged) {
    UserInfo* user = UserInfo::getInstance();
    // The quote and bracket would end a text literal and start a second statement if the name were
    // pasted into the SQL.
    const std::string tricky = "O'Brien \"x\"'); drop table t_user;--";
    ASSERT_TRUE(db->openSqlite());
    ASSERT_TRUE(db->initWeixinDB("wx'1", tricky));
    EXPECT_EQ(user->name, tricky);
    EXPECT_FALSE(user->firstLogin);
    EXPECT_EQ(mainMenuOpened, 1);
    ASSERT_TRUE(db->setCardName(tricky));
    ASSERT_TRUE(db->setCardId("110'"));
    db->sendUserInfoToServer();
    // back() on an empty vector is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().uid, "wx'1");
    EXPECT_EQ(uploads.back().cardName, tricky);
    EXPECT_EQ(uploads.back().cardId, "110'");
    // The statement text is logged only with its markers, so no name reaches the log.
    EXPECT_FALSE(logged("O'Brien"));
}

TEST_F(Database, UpdateFromServiceInsertsThenUpdatesTheWeixinRow) {
    UserInfo::UserData data = sampleAccount();
    data.haveAd = 1;  // not the default, so reading it back proves it was stored
    ASSERT_TRUE(db->openSqlite());
    ASSERT_TRUE(db->updateDB(data));  // no WeChat row yet: inserted
    EXPECT_TRUE(db->isWeixinRecordLocal());
    data.goldNum = 400;
    // A shorter list must replace the stored one: after the update prop 5 is the sole row left for
    // this uid.
    data.propList = {5};
    ASSERT_TRUE(db->updateDB(data));  // now updated in place
    // Both the insert and the update end by opening the main menu.
    EXPECT_EQ(mainMenuOpened, 2);
    EXPECT_EQ(column("select count(*) from t_user")[0], "1");
    EXPECT_EQ(column("select propId from t_user_props where uid='abc_123'"), (std::vector<std::string>{"5"}));

    UserInfo* user = UserInfo::getInstance();
    db->initVisitorUserInfoFromDB(MySqlite::kWeixinRowId);
    EXPECT_EQ(user->goldNum, 400);
    EXPECT_EQ(user->len, 42);
    EXPECT_EQ(user->haveAd, 1);

    // A row of this kind that holds another account is left as it is, and the sequence goes on.
    data.uid = "someoneElse";
    data.goldNum = 1;
    // Success is reported although nothing is stored: the gold read back below is still 400, not
    // 1.
    ASSERT_TRUE(db->updateDB(data));
    db->initVisitorUserInfoFromDB(MySqlite::kWeixinRowId);
    EXPECT_EQ(user->goldNum, 400);
}

TEST_F(Database, PrizesRunningAtTheCurrentSecondAreRead) {
    // The clock stands exactly on the first prize's end time. An end equal to now still counts as
    // running, and one second earlier does not.
    FixedClock clock(localEpoch(2026, 5, 6, 7, 8, 9));
    UserInfo::getInstance()->uid = "u1";
    ASSERT_TRUE(db->openSqlite());
    struct Case {
        int id;
        const char* endTime;
        bool read;
    } cases[] = {{1, "2026-05-06 07:08:09", true},
                 {2, "2026-05-06 07:08:08", false},
                 {3, "2027-01-01 00:00:00", true}};
    for (const Case& c : cases) {
        UserInfo::PrizeInfo prize;
        prize.id = c.id;
        prize.type = UserInfo::PrizeInfo::Kind{4};  // an activity of no special kind
        prize.prizeDesc = "not stored";
        prize.startTime = "2026-01-01 00:00:00";
        prize.endTime = c.endTime;
        prize.rate = 2;
        prize.promptly = 1;
        prize.propType = 3;
        ASSERT_TRUE(db->insertPrizeInfo(prize));
    }
    ASSERT_TRUE(db->setPrizeGet(3, 1));
    // Prize 2 has expired but is still stored, so havePrize finds it while the list of running
    // prizes leaves it out.
    EXPECT_TRUE(db->havePrize(2));
    EXPECT_FALSE(db->havePrize(9));
    auto prizes = db->getAllReadPrizeInfo();
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0].id, 1);
    // The description is not kept in the table, so it comes back empty.
    EXPECT_EQ(prizes[0].prizeDesc, "");
    EXPECT_EQ(prizes[0].rate, 2);
    EXPECT_EQ(prizes[0].propType, 3);
    EXPECT_EQ(prizes[1].id, 3);
    EXPECT_EQ(prizes[1].isGet, 1);
}

TEST_F(Database, FailureClosesTheHandleUntilTheNextOpen) {
    // Removing the table behind the open call makes the next insert fail inside the database
    // itself.
    sql("drop table t_user_props;");
    UserInfo::getInstance()->uid = "u1";
    ASSERT_TRUE(db->openSqlite());
    EXPECT_FALSE(db->insertProp(3));
    EXPECT_TRUE(logged("insert t_user_props error:no such table: t_user_props"));
    EXPECT_FALSE(db->isOpen());
    // Cleared so that the next match must come from the failing read.
    logLines.clear();
    // The names table is intact; the read fails because the handle is gone, and the caller gets an
    // empty list.
    EXPECT_EQ(db->getAllName(), std::vector<std::string>{});  // fails on the cleared handle
    EXPECT_TRUE(logged("select data t_ai_name error:"));
    ASSERT_TRUE(db->openSqlite());
    // Opening again is enough to recover: the three names are back.
    EXPECT_EQ(db->getAllName().size(), 3u);
}

TEST_F(Database, FailedAccountWritesLeaveNoHalfAccount) {
    // A prop the database refuses fails the group part-way through.
    sql("create trigger refuse before insert on t_user_props when new.propId = 999 "
        "begin select raise(abort, 'refused'); end;");
    UserInfo::UserData data;
    data.uid = "wx1";
    data.name = "first";
    data.propList = {1, 2};
    ASSERT_TRUE(db->openSqlite());
    ASSERT_TRUE(db->updateDB(data));
    data.name = "second";
    // Prop 3 is accepted and 999 is refused, so the failure comes after part of the group has been
    // written.
    data.propList = {3, 999};
    EXPECT_FALSE(db->updateDB(data));
    EXPECT_TRUE(logged("insert t_user_props error:refused"));
    EXPECT_EQ(column("select name from t_user"), (std::vector<std::string>{"first"}));
    // The new name, the removal of props 1 and 2 and the insert of 3 must be undone together, or
    // the account would mix old and new data.
    EXPECT_EQ(column("select propId from t_user_props"), (std::vector<std::string>{"1", "2"}));
    // Still 1 from the first update: a failed one must not lead into the game.
    EXPECT_EQ(mainMenuOpened, 1);

    // An account row whose props cannot be written is not kept either.
    sql("drop table t_user_props;");
    // The refused update closed the handle, so the next writes need a new one.
    ASSERT_TRUE(db->openSqlite());
    EXPECT_FALSE(db->initVisitorDB("v"));
    EXPECT_FALSE(db->initWeixinDB("wx2", "w"));
    EXPECT_EQ(column("select uid from t_user"), (std::vector<std::string>{"wx1"}));
    EXPECT_EQ(mainMenuOpened, 1);
    EXPECT_TRUE(uploads.empty());
}

TEST_F(Database, AccountInsertFailureLogsTheStatementWithMarkers) {
    sql("drop table t_user;");
    ASSERT_TRUE(db->openSqlite());
    EXPECT_FALSE(db->initWeixinDB("wx1", "secretName"));
    // Guards the log checks below, since the last of them would also pass on an empty log.
    ASSERT_FALSE(logLines.empty());
    EXPECT_TRUE(logged("insert data t_user error:no such table: t_user, sql:insert into t_user values(?,?,"));
    EXPECT_FALSE(logged("secretName"));
}

TEST_F(Database, MalformedStoredValuesNeverCrashTheReaders) {
    UserInfo* user = UserInfo::getInstance();
    // Marker values: a stored value that cannot be read must leave the field as it was, so these
    // have to survive the load.
    user->goldNum = 55;
    user->len = 66;
    user->onLine = 1;
    sql("insert into t_user values(1, 'u1', NULL, NULL, NULL, 'x', 'not scrambled', NULL, '', '9', NULL, "
        "'7abc', 1, NULL, NULL, NULL, NULL, NULL);"
        "insert into t_user_props values('u1', 'junk'), ('u1', 101), ('u1', 100), ('u1', NULL);");
    ASSERT_TRUE(db->openSqlite());
    db->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
    EXPECT_EQ(user->uid, "u1");
    // A NULL text becomes an empty string, unlike the counters, which keep their earlier value.
    EXPECT_EQ(user->name, "");
    EXPECT_EQ(user->goldNum, 55);
    EXPECT_EQ(user->len, 66);
    EXPECT_EQ(user->onLine, 1);
    EXPECT_EQ(user->bestBreakTime, "");
    // Of the four prop rows, 'junk' and NULL are dropped and the other two are sorted by number.
    EXPECT_EQ(user->ownedHelps, (std::vector<int>{1}));      // 101 is help item 1
    EXPECT_EQ(user->ownedPlayers, (std::vector<int>{100}));  // 100 is skin 100
    // Bad content is not a failed statement, so the handle stays open.
    EXPECT_TRUE(db->isOpen());
}

TEST_F(Database, OnlineFlagIsWrittenOnlyForALoggedInChange) {
    UserInfo* user = UserInfo::getInstance();
    user->setOnLine(1);  // nobody logged in: no database, no upload
    EXPECT_EQ(user->onLine, 0);
    EXPECT_TRUE(uploads.empty());

    ASSERT_TRUE(db->openSqlite());
    ASSERT_TRUE(db->initWeixinDB("wx1", "w"));
    db->closeSqlite();
    // Drops whatever the login sent, so the counts below belong to setOnLine alone.
    uploads.clear();
    user->setOnLine(0);  // already held
    EXPECT_TRUE(uploads.empty());
    user->setOnLine(1);
    // The handle was closed before the call, and setOnLine leaves it closed again after its own
    // write.
    EXPECT_FALSE(db->isOpen());
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].onLine, 1);
    // The flag is stored as plain text, unlike the scrambled counters.
    EXPECT_EQ(column("select online from t_user")[0], "1");
}

TEST_F(Database, CopyDataReplacesTheWritableFile) {
    std::string assets = dir + "assets/";
    std::filesystem::create_directories(assets);
    { std::ofstream(assets + "seed.bin", std::ios::binary) << std::string("a\0b", 3); }
    eng::FileUtils::getInstance().addSearchPath(assets);
    // The asset can already be found on the search path, so false here shows that the check looks
    // at the writable directory.
    EXPECT_FALSE(db->isFileExist("seed.bin"));
    EXPECT_FALSE(db->isFileExist(nullptr));
    db->copyData("seed.bin");
    EXPECT_TRUE(db->isFileExist("seed.bin"));
    // The explicit length of 3 keeps the zero byte in the expected text; a copy that treated the
    // data as a C string would stop after "a".
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(dir + "seed.bin"), std::string("a\0b", 3));
}

TEST_F(Database, ShippedDatabaseCopiedOnFirstRunHoldsNoAccount) {
    const char* assets = std::getenv("SNAKE_ASSETS");
    // The test needs SNAKE_ASSETS to name the asset directory; building a string from a null
    // pointer would be undefined.
    ASSERT_NE(assets, nullptr);
    // The fixture's own database has to go, or the checks below would read it in place of the
    // shipped one.
    std::filesystem::remove(dir + MySqlite::kDatabaseName);
    eng::FileUtils::getInstance().addSearchPath(std::string(assets) + "/");
    db->copyData(MySqlite::kDatabaseName);
    ASSERT_TRUE(db->isFileExist(MySqlite::kDatabaseName));
    ASSERT_TRUE(db->openSqlite());
    EXPECT_TRUE(db->isVisitorFirstLanding());
    EXPECT_FALSE(db->isWeixinRecordLocal());
    EXPECT_FALSE(db->getAllName().empty());
    EXPECT_FALSE(db->getAllPropInfo().empty());
    EXPECT_TRUE(db->isOpen());
}

TEST_F(Database, AccountRowsWithoutUidAreNeverMadeOrLoaded) {
    UserInfo* user = UserInfo::getInstance();
    ASSERT_TRUE(db->openSqlite());
    EXPECT_FALSE(db->initWeixinDB("", ""));
    UserInfo::UserData data = sampleAccount();
    data.uid.clear();
    // Opened again so that the next refusal does not depend on the state in which the previous one
    // left the handle.
    ASSERT_TRUE(db->openSqlite());
    EXPECT_FALSE(db->updateDB(data));
    EXPECT_EQ(column("select count(*) from t_user")[0], "0");
    EXPECT_EQ(column("select count(*) from t_user_props")[0], "0");
    EXPECT_EQ(mainMenuOpened, 0);
    EXPECT_TRUE(uploads.empty());

    // A row without uid left by an older build is not loaded over the profile.
    sql("insert into t_user values(2, '', '', '11', '11', 0, '0', '0', '0', '0', '', 0, 0, "
        "NULL, NULL, NULL, NULL, NULL); insert into t_user_props values('', 1);");
    // A profile already in memory, which loading the row without uid must not overwrite.
    user->uid = "wx1";
    user->name = "Nick";
    ASSERT_TRUE(db->openSqlite());
    db->initVisitorUserInfoFromDB(MySqlite::kWeixinRowId);
    EXPECT_EQ(user->uid, "wx1");
    EXPECT_EQ(user->name, "Nick");
    // The prop stored under the empty uid must not be picked up either.
    EXPECT_TRUE(user->ownedPlayers.empty());
    // It does not count as a WeChat account, so the next sign-in stores its own row.
    EXPECT_FALSE(db->isWeixinRecordLocal());
    EXPECT_EQ(db->getUid(MySqlite::kWeixinRowId), "");
    data.uid = "wx2";
    ASSERT_TRUE(db->updateDB(data));
    // The leftover row did not block the new account, although it held the same row id.
    EXPECT_EQ(db->getUid(MySqlite::kWeixinRowId), "wx2");
    db->initVisitorUserInfoFromDB(MySqlite::kWeixinRowId);
    EXPECT_EQ(user->uid, "wx2");
}

TEST_F(Database, ABrokenDatabaseIsKeptAsideAndAFreshOneCopied) {
    // The fixture's healthy database doubles as the shipped one.
    const std::string assets = dir + "assets/";
    std::filesystem::create_directories(assets);
    const std::string live = dir + MySqlite::kDatabaseName;
    // Copied while the live file is still healthy, because the loop below overwrites that file.
    std::filesystem::copy_file(live, assets + MySqlite::kDatabaseName);
    eng::FileUtils::getInstance().addSearchPath(assets);
    const std::string shipped = eng::FileUtils::getInstance().getStringFromFile(live);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The second case keeps a valid beginning but loses its later pages. SQLite opens an empty
    // file as an empty database, so the third case is caught by the missing tables, not by a
    // failed open.
    const Case cases[] = {
        {"not a database", "these are not the bytes of a database"},
        {"half a database", shipped.substr(0, shipped.size() / 2)},
        {"a database without the tables", ""},
    };
    // The stream has its own block, so the bytes are flushed and the file is closed before
    // prepareDatabase looks at it.
    for (const Case& c : cases) {
        { std::ofstream(live, std::ios::binary | std::ios::trunc) << c.bytes; }
        // Cleared in each round, so exactly one line must come from this case.
        logLines.clear();
        db->prepareDatabase();
        // The broken file is set aside byte for byte, and the live path then holds the shipped
        // bytes.
        EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(live + ".corrupt"), c.bytes) << c.what;
        EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(live), shipped) << c.what;
        EXPECT_EQ(logLines.size(), 1u) << c.what;
        EXPECT_TRUE(logged("kept as " + live + ".corrupt")) << c.what;
        // The game goes on with a working account.
        ASSERT_TRUE(db->openSqlite());
        ASSERT_TRUE(db->initVisitorDB("v")) << c.what;
        // The handle must be closed before the file under it is replaced.
        db->closeSqlite();
        // Removes the account just made. After the last case this leaves a healthy file for the
        // checks that follow.
        std::filesystem::copy_file(assets + MySqlite::kDatabaseName, live,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A healthy database is left alone, a missing one copied without a word.
    std::filesystem::remove(live + ".corrupt");
    // Not cleared again below, so the final check covers both the healthy and the missing file.
    logLines.clear();
    db->prepareDatabase();
    EXPECT_FALSE(std::filesystem::exists(live + ".corrupt"));
    std::filesystem::remove(live);
    db->prepareDatabase();
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile(live), shipped);
    EXPECT_TRUE(logLines.empty());
}
