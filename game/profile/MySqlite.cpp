// The local database: connection, account rows, single-column writes, props, prizes, the mirror
// to the service, the counter scramble and visitor id, and the head-picture files.
//
// A failed statement logs one line, closes the connection (rolling back an open transaction) and
// makes the operation answer its neutral result; later statements fail until openSqlite().

#include "game/profile/MySqlite.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/common/GameSettings.h"
#include "game/common/Global.h"
#include "game/profile/ZipArchive.h"
#include "wire/Scramble.h"

namespace {

MySqlite* instance = nullptr;

constexpr int kDefaultSkinCount = 7;         // every new account owns skins 1 to 7
constexpr int kHelpPropOffset = 100;         // stored prop ids above this are help items
constexpr const char* kUnregistered = "11";  // cardId and cardName until real-name registration
constexpr const char* kVisitorUidAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
// Must match the alphabet above: 10 digits, 26 small letters, 26 capitals and the underscore make
// 63.
constexpr int kVisitorUidAlphabetSize = 63;
constexpr int kVisitorUidLength = 31;

// The group formats of the account writes, also used for their BEGIN and COMMIT.
constexpr const char* kInsertAccountLog = "insert data %s error:%s, sql:%s";
// exec fills these formats with the table name, the error text and the statement, in that order; a
// format with only two markers leaves the statement out.
constexpr const char* kUpdateAccountLog = "update %s error:%s, sql%s";

std::string writablePath(const char* name) {
    return eng::FileUtils::getInstance().getWritablePath() + name;
}

UserInfo* profile() {
    return UserInfo::getInstance();
}

// Counters are stored as scrambled decimal text. readAccountRow applies the same encryData to get
// the digits back, so the key has to be the one they were written with.
std::string scrambledNumber(int n) {
    return MySqlite::encryData(std::to_string(n));
}

// True when the file opens as a database that passes SQLite's quick check and holds the shipped
// tables; otherwise why says what is wrong.
bool isHealthyDatabase(const std::string& path, std::string& why) {
    sqlite3* raw = nullptr;
    // Without the create flag a missing file is an error here and is not made as an empty
    // database.
    bool healthy = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (healthy) {
        std::string check;
        int tables = 0;
        SqlStatement quick(raw, "pragma quick_check");
        // The check answers the single row "ok" for a sound file and otherwise rows that describe
        // the damage. They are joined, so the text equals "ok" only in the good case, and why
        // keeps the description.
        healthy = quick.run({}, [&](const SqlRow& row) { check += row.text(1); });
        why = healthy ? check : quick.error();
        healthy = healthy && check == "ok";
        if (healthy) {
            SqlStatement count(raw,
                               "select count(*) from sqlite_master where type='table' and name in "
                               "('t_user','t_user_props','t_user_prize','t_ai_name','t_props')");
            // The list above names five tables, so the count must be exactly 5; a table added to
            // the list needs this number raised too.
            healthy = count.run({}, [&](const SqlRow& row) { row.readInt(1, tables); }) && tables == 5;
            why = healthy ? "" : "tables missing";
        }
    } else {
        // SQLite usually hands out a handle even when opening fails, and the message is read from
        // it; without memory for one, raw stays null.
        why = raw ? sqlite3_errmsg(raw) : "cannot open";
    }
    // Needed after a failed open as well, and a null handle is allowed. Both statements have ended
    // with their blocks by now.
    sqlite3_close_v2(raw);
    return healthy;
}

}  // namespace

MySqlite* MySqlite::getInstance() {
    if (instance == nullptr) instance = new MySqlite();
    return instance;
}

// The destructor closes the connection, so a transaction still open is rolled back. A later
// getInstance makes a new object.
void MySqlite::destroyInstance() {
    delete instance;
    instance = nullptr;
}

MySqlite::~MySqlite() {
    closeSqlite();
}

// ---- connection and file

bool MySqlite::openSqlite() {
    // Opening again replaces the connection; whatever transaction was open on the old one is lost.
    closeSqlite();
    std::string path = writablePath(kDatabaseName);
    // sqlite3_open creates a missing file as an empty database without tables, so prepareDatabase
    // has to run before this.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        eng::log("sqlite open error");
        // A failed open can still leave a handle in db, which has to be released.
        closeSqlite();
        return false;
    }
    return true;
}

void MySqlite::closeSqlite() {
    if (db == nullptr) return;
    // Closing with a transaction still open rolls it back, so no half-written account stays.
    sqlite3_close_v2(db);
    // The null pointer makes a second close do nothing.
    db = nullptr;
}

// The name is relative to the writable folder. The test is opening the file for reading, so one
// that cannot be read counts as absent.
bool MySqlite::isFileExist(const char* name) const {
    if (name == nullptr) return false;
    std::FILE* file = std::fopen(writablePath(name).c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// Puts a usable database file in place before openSqlite: copies the shipped one when there is
// none, leaves a healthy one alone and replaces a broken one.
void MySqlite::prepareDatabase() {
    if (!isFileExist(kDatabaseName)) {
        copyData(kDatabaseName);
        return;
    }
    const std::string path = writablePath(kDatabaseName);
    std::string why;
    // The check opens and closes a connection of its own and does not touch db.
    if (isHealthyDatabase(path, why)) return;
    // Like the preferences file: the broken one is kept for inspection, the player goes on with a
    // fresh copy (a nameless account that saves nothing would lose everything silently).
    closeSqlite();
    const std::string aside = path + ".corrupt";
    // Some platforms refuse to rename onto an existing file. Only the latest broken database is
    // kept this way.
    std::remove(aside.c_str());
    std::rename(path.c_str(), aside.c_str());
    copyData(kDatabaseName);
    eng::log("%s cannot be used (%s); kept as %s and copied a fresh one from the assets", kDatabaseName,
             why.c_str(), aside.c_str());
}

void MySqlite::copyData(const char* name) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The bytes are read from the assets and written under the same name in the writable folder,
    // replacing a file that is there.
    std::vector<uint8_t> bytes = files.getDataFromFile(files.fullPathForFilename(name));
    if (bytes.empty()) {
        eng::log("copyData: asset %s missing or empty; nothing copied", name);
        return;
    }
    // The write goes through a temporary file, so an interrupted copy never leaves half a database.
    if (!files.writeDataToFile(bytes, writablePath(name))) eng::log("sqlite write error");
}

// ---- statements

bool MySqlite::exec(const char* sql, const std::vector<SqlValue>& params, const char* logFormat,
                    const char* table, const SqlStatement::RowHandler& onRow) {
    std::string error;
    {
        // The inner block ends the statement before closeSqlite runs below. The error text is
        // copied out first, because the statement is gone after the block.
        SqlStatement statement(db, sql);
        if (statement.run(params, onRow)) return true;
        error = statement.error();
    }
    // The statement text is logged as prepared, with its markers: bound values never reach the log.
    eng::log(logFormat, table, error.c_str(), sql);
    closeSqlite();
    return false;
}

// The statement needs exactly two markers, first the value and then the uid. True means that it
// ran: an update that matches no row is a success too, so a caller that needs a stored value has
// to look at sqlite3_changes.
bool MySqlite::setColumn(const char* sql, const SqlValue& value, const char* logFormat) {
    return exec(sql, {value, profile()->uid}, logFormat, "t_user");
}

// "Immediate" takes the write lock at once, so a database locked by another connection fails here
// and not halfway through the group.
bool MySqlite::beginGroup(const char* logFormat) {
    return exec("begin immediate", {}, logFormat, "t_user");
}

// When the commit fails, exec closes the connection and the whole group is discarded.
bool MySqlite::commitGroup(const char* logFormat) {
    return exec("commit", {}, logFormat, "t_user");
}

bool MySqlite::inOneTransaction(const std::function<void()>& writes) {
    if (!beginGroup(kUpdateAccountLog)) return false;
    // The callback returns nothing, so its failures are seen by their effect: a failed statement
    // closes the connection, and the isOpen test below then prevents the commit.
    writes();
    return isOpen() && commitGroup(kUpdateAccountLog);
}

void MySqlite::openMainMenu() {
    if (mainMenuOpener) mainMenuOpener();
}

// ---- account rows

bool MySqlite::isVisitorFirstLanding() {
    // Starts at -1 so that a count that could not be read is not taken for 0. A failed query
    // answers false too, just as an existing row does.
    int count = -1;
    if (!exec("select count(*) from t_user where id=?", {kVisitorRowId}, "select %s error:%s", "t_user",
              [&](const SqlRow& row) { row.readInt(1, count); })) {
        return false;
    }
    return count == 0;
}

bool MySqlite::isWeixinRecordLocal() {
    int count = 0;
    // A row without uid (left by an older build) is no account.
    if (!exec("select count(*) from t_user where id=? and uid<>''", {kWeixinRowId}, "select %s error:%s",
              "t_user", [&](const SqlRow& row) { row.readInt(1, count); })) {
        return false;
    }
    return count > 0;
}

// An empty answer stands for a missing row, a row without uid and a failed query alike.
std::string MySqlite::getUid(int id) {
    std::string uid;
    exec("select uid from t_user where id=? and uid<>''", {id}, "select data %s error:%s", "t_user",
         [&](const SqlRow& row) { uid = row.text(1); });
    return uid;
}

// Columns count from 1 in the table's own order, the order in which insertAccountRow writes them:
// uid is 2, goldNum 7, haveAd 13. The queries use "select *", so a column added in the middle
// would shift all that follow.
void MySqlite::readAccountRow(const SqlRow& row, UserInfo::UserData& data) const {
    data.uid = row.text(2);
    data.name = row.text(3);
    data.cardId = row.text(4);
    data.cardName = row.text(5);
    row.readInt(6, data.isCheck);
    // The four counters are unscrambled before they are parsed.
    parseDecimal(encryData(row.text(7)), data.goldNum);
    parseDecimal(encryData(row.text(8)), data.len);
    parseDecimal(encryData(row.text(9)), data.breakNum);
    parseDecimal(encryData(row.text(10)), data.bestBreakNum);
    data.bestBreakTime = row.text(11);
    row.readInt(12, data.onLine);
    row.readInt(13, data.haveAd);
}

// Loads either account into the profile, by row id; initWeixinDB uses it too. When the row is
// missing or has no uid, the profile stays unchanged.
void MySqlite::initVisitorUserInfoFromDB(int id) {
    UserInfo* user = profile();
    bool found = false;
    bool loaded = exec("select * from t_user where id=?", {id}, "select data %s error:%s", "t_user",
                       [&](const SqlRow& row) {
                           if (row.text(2).empty()) {
                               eng::log("select data t_user: row %d has no uid; not loaded", id);
                               return;
                           }
                           found = true;
                           // Start from the profile's values: a malformed column keeps them.
                           UserInfo::UserData data;
                           data.isCheck = user->isCheck;
                           data.goldNum = user->goldNum;
                           data.len = user->len;
                           data.breakNum = user->breakNum;
                           data.bestBreakNum = user->bestBreakNum;
                           data.onLine = user->onLine;
                           data.haveAd = user->haveAd;
                           readAccountRow(row, data);
                           // The card fields were read into data but are not copied to the
                           // profile; getRealName fetches them from the table when asked.
                           user->uid = data.uid;
                           user->name = data.name;
                           user->isCheck = data.isCheck;
                           user->goldNum = data.goldNum;
                           user->len = data.len;
                           user->breakNum = data.breakNum;
                           user->bestBreakNum = data.bestBreakNum;
                           user->bestBreakTime = data.bestBreakTime;
                           user->onLine = data.onLine;
                           user->haveAd = data.haveAd;
                       });
    // The props are looked up by the uid just loaded, so without a row there is nothing to look
    // up.
    if (!loaded || !found) return;
    exec("select * from t_user_props where uid=?", {user->uid}, "select data %s, error:%s", "t_user_props",
         [&](const SqlRow& row) {
             int prop = 0;
             if (!parseDecimal(row.text(2), prop)) return;
             // One column holds both kinds: a stored 103 becomes help item 3, a stored 7 is skin
             // 7, and 100 itself still counts as a skin.
             std::vector<int>& list = prop > kHelpPropOffset ? user->ownedHelps : user->ownedPlayers;
             int id = prop > kHelpPropOffset ? prop - kHelpPropOffset : prop;
             // The lists are added to and not cleared, so this check keeps a second load from
             // doubling the entries.
             if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
         });
}

bool MySqlite::insertAccountRow(int id, const std::string& uid, const std::string& name) {
    // A row without an id could never be matched again, and the service would be asked for "uid=".
    if (uid.empty()) {
        eng::log("insert data t_user refused: account without uid");
        // Closing ends the transaction that the callers have opened, the same outcome as a failed
        // statement.
        closeSqlite();
        return false;
    }
    // New counters start as the scrambled form of "0", since readAccountRow unscrambles whatever
    // it finds.
    std::string zero = encryData("0");
    // Thirteen bound values and five NULLs fill the 18 columns; the values must keep the order
    // that readAccountRow expects.
    return exec("insert into t_user values(?,?,?,?,?,?,?,?,?,?,?,?,?,NULL,NULL,NULL,NULL,NULL)",
                {id, uid, name, kUnregistered, kUnregistered, 0, zero, zero, zero, zero,
                 Global::getCurrentTimeHorizontal(), 0, 0},
                kInsertAccountLog, "t_user");
}

// Runs inside the caller's transaction and stops at the first failure. The ids 1 to 7 are below
// the help offset, so they load as skins.
bool MySqlite::insertDefaultProps(const std::string& uid) {
    for (int skin = 1; skin <= kDefaultSkinCount; ++skin) {
        if (!insertProp(uid, skin)) return false;
    }
    return true;
}

// The row and its props are one transaction: a failure or a crash leaves no half account.
bool MySqlite::initVisitorDB(const std::string& name) {
    // Made once and used for both the row and its props, which are tied together by nothing else.
    std::string uid = createVisitorUid();
    // Each step runs only if the one before succeeded. No rollback is needed here, as the failed
    // step has already closed the connection. Unlike initWeixinDB, this leaves loading the profile
    // to a later call.
    return beginGroup(kInsertAccountLog) && insertAccountRow(kVisitorRowId, uid, name) &&
           insertDefaultProps(uid) && commitGroup(kInsertAccountLog);
}

bool MySqlite::initWeixinDB(const std::string& uid, const std::string& name) {
    if (!(beginGroup(kInsertAccountLog) && insertAccountRow(kWeixinRowId, uid, name) &&
          insertDefaultProps(uid) && commitGroup(kInsertAccountLog))) {
        return false;
    }
    // Has to come before the upload: sendUserInfoToServer finds the account by the profile's uid,
    // which is set by this load.
    initVisitorUserInfoFromDB(kWeixinRowId);
    sendUserInfoToServer();
    profile()->firstLogin = false;
    // Opened last, when the profile is loaded and firstLogin is cleared.
    openMainMenu();
    return true;
}

// Replaces the stored account and its prop list with data in one transaction. The profile in
// memory is not changed.
bool MySqlite::updateDB(const UserInfo::UserData& data) {
    if (data.uid.empty()) {
        eng::log("update t_user refused: account without uid");
        // Nothing has begun yet, so the connection stays open, in contrast to the refusal in
        // insertAccountRow.
        return false;
    }
    if (!beginGroup(kUpdateAccountLog)) return false;
    std::string gold = scrambledNumber(data.goldNum);
    std::string length = scrambledNumber(data.len);
    std::string kills = scrambledNumber(data.breakNum);
    std::string bestKills = scrambledNumber(data.bestBreakNum);
    bool written;
    // A failed lookup answers false as well and leads to the insert, but the connection is closed
    // by then, so the insert fails too and nothing is stored.
    if (isWeixinRecordLocal()) {
        // Matched by uid: a row of this kind holding another account is left as it is.
        written = exec(
            "update t_user set name=?, goldNum=?, len=?, isCheck=?, online=?, cardId=?, cardName=?, "
            "haveAd=?, "
            "breakNum=?, bestBreakNum=?, bestBreakTime=? where uid=?",
            {data.name, gold, length, data.isCheck, data.onLine, data.cardId, data.cardName, data.haveAd,
             kills, bestKills, data.bestBreakTime, data.uid},
            kUpdateAccountLog, "t_user");
    } else {
        // The counters go in already scrambled; the order is again that of readAccountRow.
        written = exec("insert into t_user values(?,?,?,?,?,?,?,?,?,?,?,?,?,NULL,NULL,NULL,NULL,NULL)",
                       {kWeixinRowId, data.uid, data.name, data.cardId, data.cardName, data.isCheck, gold,
                        length, kills, bestKills, data.bestBreakTime, data.onLine, data.haveAd},
                       "insert data %s error:%s, sql :%s", "t_user");
    }
    if (!written) return false;
    // The old list is deleted and the new one written in full. If an insert below fails, the
    // rollback brings the old props back.
    if (!exec("delete from t_user_props where uid=?", {data.uid}, "delete data %s error:%s, sql:%s",
              "t_user_props")) {
        return false;
    }
    for (int prop : data.propList) {
        // The ids are stored as they come, with the help offset still in them.
        if (!insertProp(data.uid, prop)) return false;
    }
    if (!commitGroup(kUpdateAccountLog)) return false;
    // Reached only after the commit, so a failed update does not open the menu.
    openMainMenu();
    return true;
}

// ---- single-column writes

bool MySqlite::setCardId(const std::string& text) {
    return setColumn("update t_user set cardId=? where uid=?", text, "update cardId %s error:%s");
}

bool MySqlite::setCardName(const std::string& text) {
    return setColumn("update t_user set cardName=? where uid=?", text, "update cardName %s error:%s");
}

// Writes the table only and leaves the profile's goldNum alone. It opens no transaction, so
// buySkin and claimPrize can call it inside theirs.
bool MySqlite::setGoldNum(int n) {
    return setColumn("update t_user set goldNum=? where uid=?", scrambledNumber(n),
                     "update gold %s error:%s");
}

bool MySqlite::setLen(int n) {
    return setColumn("update t_user set len=? where uid=?", scrambledNumber(n), "update len %s error:%s");
}

bool MySqlite::setBreakNum(int n) {
    return setColumn("update t_user set breakNum=? where uid=?", scrambledNumber(n),
                     "update breakNum %s error:%s");
}

// The number and its time go in one statement, so neither is stored without the other; setColumn
// takes only one value.
bool MySqlite::setBestBreakNum(int n, const std::string& time) {
    return exec("update t_user set bestBreakNum=?, bestBreakTime=? where uid=?",
                {scrambledNumber(n), time, profile()->uid}, "update BestBreakNum %s error:%s", "t_user");
}

bool MySqlite::setOnline(int n) {
    return setColumn("update t_user set online=? where uid=?", n, "update online %s error:%s");
}

// ---- props and names

bool MySqlite::insertProp(const std::string& uid, int id) {
    return exec("insert into t_user_props values(?,?)", {uid, id}, "insert %s error:%s", "t_user_props");
}

// Adds the prop to the account that the profile currently holds.
bool MySqlite::insertProp(int id) {
    return insertProp(profile()->uid, id);
}

std::vector<std::string> MySqlite::getAllName() {
    std::vector<std::string> names;
    if (!exec("select * from t_ai_name", {}, "select data %s error:%s", "t_ai_name",
              [&](const SqlRow& row) { names.push_back(row.text(1)); })) {
        // Names read before a failure are thrown away: the caller gets the full list or an empty
        // one.
        return {};
    }
    return names;
}

std::vector<UserInfo::PropInfo> MySqlite::getAllPropInfo() {
    std::vector<UserInfo::PropInfo> props;
    if (!exec("select * from t_props", {}, "select data %s error:%s", "t_props", [&](const SqlRow& row) {
            UserInfo::PropInfo prop;
            row.readInt(1, prop.id);
            prop.name = row.text(2);
            props.push_back(prop);
        })) {
        // As in getAllName, a failure part of the way through gives an empty list and not a
        // partial one.
        return {};
    }
    return props;
}

// ---- shop

bool MySqlite::buySkin(int skinId, int goldAfter) {
    // goldAfter is stored as the new balance, not subtracted from the old one. The profile's gold
    // and skins are not changed here.
    constexpr const char* kLog = "buy skin %s error:%s, sql:%s";
    // A failed statement closes the connection, which rolls the open transaction back.
    return beginGroup(kLog) && setGoldNum(goldAfter) && insertProp(skinId) && commitGroup(kLog);
}

// ---- prizes

bool MySqlite::insertPrizeInfo(const UserInfo::PrizeInfo& prize) {
    // Nine values in the order that getAllReadPrizeInfo reads back: the uid is column 1, prize.id
    // 2 and isGet 9. The prizeDesc text is not stored.
    return exec("insert into t_user_prize values(?,?,?,?,?,?,?,?,?)",
                {profile()->uid, prize.id, static_cast<int>(prize.type), prize.startTime, prize.endTime,
                 prize.rate, prize.promptly, prize.propType, prize.isGet},
                "insert %s error:%s", "t_user_prize");
}

// False means either no row or a failed query; callers tell them apart with isOpen, since a
// failure closes the connection.
bool MySqlite::havePrize(int prizeId) {
    int count = 0;
    if (!exec("select count(*) from t_user_prize where uid=? and prizeId=?", {profile()->uid, prizeId},
              "select data %s error:%s", "t_user_prize", [&](const SqlRow& row) { row.readInt(1, count); })) {
        return false;
    }
    return count > 0;
}

// Sets the mark whatever it was before; claimPrize is the one that refuses a prize already taken.
bool MySqlite::setPrizeGet(int prizeId, int isGet) {
    return exec("update t_user_prize set isGet=? where uid=? and prizeId=?", {isGet, profile()->uid, prizeId},
                "update isGet %s error:%s", "t_user_prize");
}

// Lists the current account's stored prizes that have not ended. The end times are compared as
// text, which is right only while both sides have the same fixed-width form with the largest unit
// first.
std::vector<UserInfo::PrizeInfo> MySqlite::getAllReadPrizeInfo() {
    std::vector<UserInfo::PrizeInfo> prizes;
    // The current local second comes from the engine clock (same text form as the stored end
    // times), so a fixed headless clock decides which prizes are still running.
    if (!exec("select * from t_user_prize where uid=? and endTime>=?",
              {profile()->uid, Global::getCompleteCurrentTime()}, "select data %s error:%s", "t_user_prize",
              [&](const SqlRow& row) {
                  UserInfo::PrizeInfo prize;
                  row.readInt(2, prize.id);
                  // The kind is read through an int because the column holds a number; if it
                  // cannot be read, the 0 is cast.
                  int type = 0;
                  row.readInt(3, type);
                  prize.type = static_cast<UserInfo::PrizeInfo::Kind>(type);
                  prize.startTime = row.text(4);
                  prize.endTime = row.text(5);
                  row.readInt(6, prize.rate);
                  row.readInt(7, prize.promptly);
                  row.readInt(8, prize.propType);
                  row.readInt(9, prize.isGet);
                  prizes.push_back(prize);
              })) {
        return {};
    }
    return prizes;
}

// ---- activity read marks and claims

namespace {
constexpr const char* kPrizeGroupLog = "update %s error:%s, sql:%s";
}  // namespace

// Adds a row for each prize that has none, all in one transaction. Existing rows are skipped, so a
// prize already taken does not lose its mark.
bool MySqlite::recordReadPrizes(const std::vector<UserInfo::PrizeInfo>& entries, int isGet) {
    if (!exec("begin immediate", {}, kPrizeGroupLog, "t_user_prize")) return false;
    for (const UserInfo::PrizeInfo& entry : entries) {
        // havePrize answers false on a failure too, and then the connection is closed.
        if (havePrize(entry.id)) continue;
        // Works on a copy because isGet comes from the argument and not from the entry.
        UserInfo::PrizeInfo mark = entry;
        mark.isGet = isGet;
        mark.prizeDesc.clear();
        if (!isOpen() || !insertPrizeInfo(mark)) return false;
    }
    // Also needed when every prize was skipped, as the transaction would otherwise stay open.
    return exec("commit", {}, kPrizeGroupLog, "t_user_prize");
}

// Marks the prize as taken and stores the gold together, or does neither. newGold is the whole
// balance after the claim, and is left empty when the claim changes no gold.
MySqlite::Claim MySqlite::claimPrize(const UserInfo::PrizeInfo& prize, std::optional<int> newGold) {
    if (!exec("begin immediate", {}, kPrizeGroupLog, "t_user_prize")) return Claim::FAILED;
    if (!havePrize(prize.id)) {
        // Shown but not marked read (that write failed): the mark comes with the claim.
        UserInfo::PrizeInfo mark = prize;
        // Must be 0 whatever the caller passed, or the update below would find the prize taken
        // already.
        mark.isGet = 0;
        mark.prizeDesc.clear();
        if (!isOpen() || !insertPrizeInfo(mark)) return Claim::FAILED;
    }
    // The condition isGet<>1 lets a prize be claimed once: the first claim changes its row, a
    // second one changes none.
    if (!exec("update t_user_prize set isGet=1 where uid=? and prizeId=? and isGet<>1",
              {profile()->uid, prize.id}, kPrizeGroupLog, "t_user_prize")) {
        return Claim::FAILED;
    }
    // Reports the rows changed by the latest insert, update or delete, so no other write may come
    // between the update and this line.
    if (sqlite3_changes(db) == 0) {
        // An already taken prize is a normal outcome, so the transaction is ended by a statement
        // and the connection stays open for later calls.
        exec("rollback", {}, kPrizeGroupLog, "t_user_prize");
        return Claim::ALREADY_TAKEN;
    }
    // setGoldNum is also true when no row has the profile's uid, so exactly one changed row is
    // demanded. SQLite counts a matched row even if the balance stays the same.
    if (newGold && !(setGoldNum(*newGold) && sqlite3_changes(db) == 1)) {
        eng::log("claimPrize: the gold of prize %d was not stored; the claim is rolled back", prize.id);
        closeSqlite();  // rolls the mark back
        return Claim::FAILED;
    }
    return exec("commit", {}, kPrizeGroupLog, "t_user_prize") ? Claim::TAKEN : Claim::FAILED;
}

// ---- mirror to the service

bool MySqlite::readCurrentAccount(UserInfo::UserData& data, bool& found) {
    // The return value says whether the query ran, found whether there was a row; callers need
    // both.
    found = false;
    return exec("select * from t_user where uid=?", {profile()->uid}, "select data %s error:%s", "t_user",
                [&](const SqlRow& row) {
                    readAccountRow(row, data);
                    found = true;
                });
}

// Sends what the tables hold and not what the profile holds, so a change has to be written before
// it can reach the service.
void MySqlite::sendUserInfoToServer() {
    UserInfo::UserData data;
    bool found = false;
    const std::string uid = profile()->uid;
    if (!readCurrentAccount(data, found)) return;
    // A failure here cancels the upload, so a partly read prop list is not sent.
    if (!exec("select * from t_user_props where uid=?", {uid}, "select data %s error:%s", "t_user_props",
              [&](const SqlRow& row) {
                  int prop = 0;
                  // The stored ids are passed on raw: help item 3 goes out as 103, the form
                  // updateDB writes back.
                  if (parseDecimal(row.text(2), prop)) data.propList.push_back(prop);
              })) {
        return;
    }
    // No stored row for this uid: an empty record would overwrite the service's copy, so send none.
    if (!found) return;
    if (accountUploader) accountUploader(data);
}

// ---- real-name registration

bool MySqlite::getRealName(std::string& cardName, std::string& cardId) {
    UserInfo::UserData data;
    bool found = false;
    if (!readCurrentAccount(data, found)) return false;
    // A row that still has the placeholder counts as unregistered. The two output strings are left
    // as they were whenever the answer is false.
    if (!found || data.cardId.empty() || data.cardId == kUnregistered) return false;
    cardName = data.cardName;
    cardId = data.cardId;
    return true;
}

// ---- head pictures

std::string MySqlite::getHeadFileName(const std::string& uid) {
    // A uid from the service or the platform must not reach outside the head folder.
    if (!Global::isSafeFileName(uid)) return "";
    return std::string(kHeadFolder) + uid + ".png";
}

// Hands on the empty name of an unusable uid, so callers test the path and need no check of their
// own.
std::string MySqlite::getHeadPath(const std::string& uid) {
    std::string name = getHeadFileName(uid);
    return name.empty() ? "" : writablePath(name.c_str());
}

bool MySqlite::saveOtherUserHead(const std::string& uid, const char* bytes, size_t length) {
    std::string path = getHeadPath(uid);
    if (path.empty()) {
        eng::log("saveOtherUserHead: uid is not a plain file name; nothing saved");
        return false;
    }
    // The order matters: the pointer and length are tested first, then the folder is created, and
    // only then are the bytes copied and written.
    if (bytes == nullptr || length == 0 || !ZipArchive::createDirectory(writablePath(kHeadFolder)) ||
        !eng::FileUtils::getInstance().writeDataToFile(std::vector<uint8_t>(bytes, bytes + length), path)) {
        eng::log("saveOtherUserHead %s photo error", uid.c_str());
        return false;
    }
    return true;
}

bool MySqlite::saveAndUploadHead(const std::string& uid, const char* bytes, size_t length) {
    // The service files the upload under the same name, so an unsafe uid is not sent either.
    if (getHeadPath(uid).empty() || bytes == nullptr || length == 0) {
        eng::log("sendHeadDataToServer: no picture or no plain uid; nothing saved or sent");
        return false;
    }
    // The result is not looked at: the upload is tried even when the local copy could not be
    // written. True from this method means that the picture and uid were accepted.
    saveOtherUserHead(uid, bytes, length);
    if (headService.uploadHead) headService.uploadHead(uid + ".png", bytes, length);
    return true;
}

// Takes a file the player picked and sends only the PNG that HeadImage made from it. NOT_A_PICTURE
// is also the answer when the profile's uid cannot be a file name.
HeadImage::Refusal MySqlite::sendHeadDataToServer(const std::string& path) {
    HeadImage::Result picture = HeadImage::prepare(path);
    if (picture.refusal != HeadImage::Refusal::NONE) return picture.refusal;
    if (!saveAndUploadHead(profile()->uid, reinterpret_cast<const char*>(picture.png.data()),
                           picture.png.size())) {
        return HeadImage::Refusal::NOT_A_PICTURE;
    }
    return HeadImage::Refusal::NONE;
}

// Takes the bytes as they are, without the conversion of the overload above, and drops the result.
void MySqlite::sendHeadDataToServer(const std::string& uid, const char* bytes, size_t length) {
    saveAndUploadHead(uid, bytes, length);
}

bool MySqlite::saveHeadZip(const std::string& name, const char* bytes, size_t length) {
    // Built before the name is checked because the log line below shows it; nothing is written
    // unless the check passes.
    std::string path = writablePath(name.c_str());
    if (!Global::isSafeFileName(name) || bytes == nullptr ||
        !eng::FileUtils::getInstance().writeDataToFile(std::vector<uint8_t>(bytes, bytes + length), path)) {
        eng::log("saveHeadZip %s photo error", path.c_str());
        return false;
    }
    return true;
}

// Expects the archive where saveHeadZip puts it, so that has to run first with the same name.
bool MySqlite::unZip(const std::string& name) {
    if (!Global::isSafeFileName(name)) {
        eng::log("unZip: archive name is not a plain file name");
        return false;
    }
    std::string path = writablePath(name.c_str());
    eng::log("external file path = %s", path.c_str());
    ZipArchive archive;
    if (!archive.unzipOpenFile(path)) return false;
    // Unpacks into the folder that getHead reads and replaces pictures already there. The true
    // below tells that the archive could be opened.
    archive.unzipFileToAndOverWrite(writablePath(kHeadFolder), true);
    archive.unzipCloseFile();
    return true;
}

// Answers at once with what is on disk or the default head. A missing or damaged picture is
// requested from the service by the way, so a call can cause network traffic.
UserInfo::Head MySqlite::getHead(const std::string& uid) {
    UserInfo::Head head;
    head.uid = uid;
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    std::string fileName = getHeadFileName(uid);
    if (fileName.empty()) {
        // No file can ever be stored for this uid, so the service is not asked for one either.
        head.texture = cache.addImage(kDefaultHead);
        return head;
    }
    if (isFileExist(fileName.c_str())) {
        head.texture = cache.addImage(getHeadPath(uid));
        if (head.texture != nullptr) return head;
        // A damaged file is asked for again; the reply replaces it.
        eng::log("getHead: %s is not a picture; showing the default head", fileName.c_str());
    }
    head.texture = cache.addImage(kDefaultHead);
    if (headService.getHead) headService.getHead(uid + ".png");
    return head;
}

// Null when not even the default picture loads; ImagePicker::addHeadBox leaves the head out in
// that case.
eng::RefPtr<eng::Sprite> MySqlite::getMySelfHead() {
    UserInfo::Head head = getHead(profile()->uid);
    if (head.texture == nullptr) return nullptr;
    return eng::Sprite::createWithTexture(head.texture);
}

void MySqlite::updateAllOtherUserHead() {
    if (headService.getHeadZip) headService.getHeadZip();
}

// ---- scramble and visitor id

std::string MySqlite::encryData(const std::string& text) {
    // The key is looked up on each call. The static flag keeps a missing one from filling the log,
    // since a single account row passes through here four times.
    std::string key = GameSettings::getString("scrambleKey");
    static bool warned = false;
    if (key.empty() && !warned) {
        warned = true;
        eng::log("settings: scrambleKey missing; counters are stored unscrambled");
    }
    // The same call serves both directions, so a change to it has to keep scrambling its own
    // inverse.
    return wire::scramble(text, key);
}

std::string MySqlite::createVisitorUid() {
    Global::setSrand();
    std::string uid;
    uid.reserve(kVisitorUidLength);
    for (int i = 0; i < kVisitorUidLength; ++i) {
        // The index has to stay within 0 to 62, which relies on randInt leaving out its upper
        // bound; 63 would pick the null that ends the literal.
        uid += kVisitorUidAlphabet[Global::randInt(0, kVisitorUidAlphabetSize)];
    }
    return uid;
}
