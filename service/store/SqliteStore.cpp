/*
 * Keeps accounts, heads, prizes, activities and the version in one SQLite file over a single
 * connection. Each public operation on an open store holds the store's mutex from its first
 * statement to its last, which also keeps the connection-wide change count and last row id tied to
 * the statement just run. The helpers exec, loadProps and selectAccounts do not lock, so they are
 * called with the mutex held, or from open before the store is handed out. A local Statement
 * binds, steps and finalizes each query, and its failed() separates an error from the end of the
 * rows. Writes of several statements run between BEGIN IMMEDIATE and COMMIT or ROLLBACK.
 */
#include "service/store/SqliteStore.h"

#include <sqlite3.h>

#include "service/Log.h"

namespace svc {
namespace {

// Runs at every open, and IF NOT EXISTS leaves existing tables as they are: editing a CREATE here
// does not alter a database that was already made. The two account indexes match the order of the
// boards, value descending and then id, and serve the counts in place().
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS t_account (
  id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
  cardId TEXT NOT NULL, cardName TEXT NOT NULL, isCheck INTEGER NOT NULL, goldNum INTEGER NOT NULL,
  len INTEGER NOT NULL, breakNum INTEGER NOT NULL, bestBreakNum INTEGER NOT NULL,
  bestBreakTime TEXT NOT NULL, onLine INTEGER NOT NULL, haveAD INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS i_account_len ON t_account (len DESC, id);
CREATE INDEX IF NOT EXISTS i_account_break ON t_account (breakNum DESC, id);
CREATE TABLE IF NOT EXISTS t_account_props (
  uid TEXT NOT NULL, position INTEGER NOT NULL, propId INTEGER NOT NULL, PRIMARY KEY (uid, position));
CREATE TABLE IF NOT EXISTS t_head (uid TEXT PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS t_prize (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, prizeId INTEGER NOT NULL, UNIQUE (uid, prizeId));
CREATE TABLE IF NOT EXISTS t_activity (
  id INTEGER PRIMARY KEY, type INTEGER NOT NULL, prizeDesc TEXT NOT NULL, startTime TEXT NOT NULL,
  endTime TEXT NOT NULL, rate INTEGER NOT NULL, promptly INTEGER NOT NULL, propType INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS t_setting (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)";

// readAccount reads these by number, so a change of order must be made in both places.
const char* kAccountColumns =
    "id, uid, name, cardId, cardName, isCheck, goldNum, len, breakNum, bestBreakNum, bestBreakTime, "
    "onLine, haveAD";

// A prepared statement that finalizes itself; bind() numbers parameters from 1 in call order.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db(db) {
        // A failed prepare leaves a null statement. Binding to it merely returns an error code, so
        // a chain of bind() calls may go on, and row() or run() at its end answers false.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            logError("sqlite: cannot prepare \"%s\": %s", sql.c_str(), sqlite3_errmsg(db));
            stmt = nullptr;
            broken = true;
        }
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt != nullptr; }
    // True when preparing or a step failed: the rows read so far are not the whole answer.
    bool failed() const { return broken; }
    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may be gone
        // before the step. The explicit length lets text contain zero bytes.
        sqlite3_bind_text(stmt, next++, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Takes int arguments as well, by widening them.
    Statement& bind(long long value) {
        sqlite3_bind_int64(stmt, next++, value);
        return *this;
    }
    Statement& bindNull() {
        sqlite3_bind_null(stmt, next++);
        return *this;
    }
    Statement& bindBlob(const std::string& bytes) {
        sqlite3_bind_blob(stmt, next++, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there; false at the end and on failure (see failed()).
    bool row() {
        if (!stmt) return false;
        int rc = sqlite3_step(stmt);
        // The columns stay valid until the next step, so each row has to be copied out before
        // row() is called again.
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) stepFailed();
        return false;
    }
    // True when the statement ran to its end.
    bool run() {
        // Meant for writes: the first step of an INSERT, UPDATE or DELETE does all of its work,
        // and outside a transaction it also commits.
        if (!stmt) return false;
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            stepFailed();
            return false;
        }
        return true;
    }
    int integer(int column) const { return sqlite3_column_int(stmt, column); }
    std::string text(int column) const {
        // Reading as a blob returns the stored bytes unchanged, for texts and heads alike. The
        // pointer is fetched before the size, the order SQLite asks for, and it is null for SQL
        // NULL and for an empty blob, which both become an empty string.
        const void* p = sqlite3_column_blob(stmt, column);
        return p ? std::string(static_cast<const char*>(p), size_t(sqlite3_column_bytes(stmt, column))) : "";
    }

private:
    void stepFailed() {
        logError("sqlite: step failed: %s", sqlite3_errmsg(db));
        // Stays set for the life of the statement, so a caller may finish its loop and ask
        // afterwards.
        broken = true;
    }

    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    int next = 1;
    bool broken = false;
};

// Leaves propList empty; loadProps adds it where the skins are needed.
wire::AccountRecord readAccount(const Statement& s) {
    wire::AccountRecord r;
    r.id = s.integer(0);
    r.uid = s.text(1);
    r.name = s.text(2);
    r.cardId = s.text(3);
    r.cardName = s.text(4);
    r.isCheck = s.integer(5);
    r.goldNum = s.integer(6);
    r.len = s.integer(7);
    r.breakNum = s.integer(8);
    r.bestBreakNum = s.integer(9);
    r.bestBreakTime = s.text(10);
    r.onLine = s.integer(11);
    r.haveAd = s.integer(12);
    return r;
}

// The rows a statement gave, or a failure when it did not run to its end.
template <class T>
Stored<T> rowsOf(const Statement& s, T rows) {
    // To be called after the row() loop. If the third of five rows fails, the two already read are
    // dropped and the caller gets a failure, not a short list.
    return s.failed() ? Stored<T>::failure() : Stored<T>::found(std::move(rows));
}

// The one value of a single-row read: found, missing or failed.
template <class T>
Stored<T> oneOf(Statement& s, T (*read)(const Statement&)) {
    // The reader is passed as a function because the column may be read only while a row is
    // current. A uid without a row is missing, whereas an error while stepping is a failure.
    if (s.row()) return Stored<T>::found(read(s));
    return s.failed() ? Stored<T>::failure() : Stored<T>::missing();
}

int firstInteger(const Statement& s) {
    return s.integer(0);
}

std::string firstText(const Statement& s) {
    return s.text(0);
}

// Column names cannot be bound, so one of two fixed words goes into the SQL text.
const char* boardColumn(Store::Board board) {
    return board == Store::Board::LEN ? "len" : "breakNum";
}

}  // namespace

// ---- opening

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, const std::string& defaultVersion) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite usually returns a handle even when opening fails; it carries the error message and
    // still has to be closed. It is null only when memory ran out, and closing null does nothing.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        logError("sqlite: cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here on the store owns the handle, and every early return closes it.
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    // A statement that meets another process's lock retries for up to 5000 ms before it fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);  // operator commands may write while the service runs
    // WAL with NORMAL sync: a commit survives a killed process; only power loss may drop the last.
    if (!store->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;") ||
        !store->exec(kSchema))
        return nullptr;
    // OR IGNORE keeps a version that is already stored. Declared after store, the statement is
    // finalized before a failing return closes the database.
    Statement seed(db, "INSERT OR IGNORE INTO t_setting (key, value) VALUES ('version', ?)");
    if (!seed.bind(defaultVersion).run()) return nullptr;
    return store;
}

SqliteStore::~SqliteStore() {
    // SQLite refuses to close a connection with unfinalized statements; here they are all locals
    // of the methods, so none is left by now.
    sqlite3_close(db);
}

bool SqliteStore::exec(const char* sql) {
    char* message = nullptr;
    // Runs every statement in the text in turn and stops at the first that fails. The message is
    // allocated by SQLite and has to be freed with its own function.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        logError("sqlite: %s", message ? message : "exec failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// ---- accounts and boards

bool SqliteStore::loadProps(wire::AccountRecord& record) {
    // Appends, so the record has to come with an empty propList. After a failure the list may be
    // partly filled, and the caller must drop the record.
    Statement s(db, "SELECT propId FROM t_account_props WHERE uid = ? ORDER BY position");
    s.bind(record.uid);
    while (s.row()) record.propList.push_back(s.integer(0));
    return !s.failed();
}

Stored<std::vector<wire::AccountRecord>> SqliteStore::selectAccounts(const char* tail, int a, int b,
                                                                     const std::string* uid) {
    Statement s(db, std::string("SELECT ") + kAccountColumns + " FROM t_account " + tail);
    // The placeholders in tail have to come in the order uid, a, b. A null uid or a negative
    // number means that tail has no such placeholder, while 0 is a real value and is bound, as for
    // the first page of a board.
    if (uid) s.bind(*uid);
    if (a >= 0) s.bind(a);
    if (b >= 0) s.bind(b);
    std::vector<wire::AccountRecord> rows;
    while (s.row()) rows.push_back(readAccount(s));
    return rowsOf(s, std::move(rows));
}

Stored<wire::AccountRecord> SqliteStore::account(const std::string& uid) {
    std::lock_guard<std::mutex> guard(lock);
    // The mutex is held over both reads, so no save through this store can fall between the
    // account and its skins.
    auto rows = selectAccounts("WHERE uid = ?", -1, -1, &uid);
    if (rows.failed()) return Stored<wire::AccountRecord>::failure();
    if (rows->empty()) return Stored<wire::AccountRecord>::missing();
    // An account without its skins is not the account: a failed prop read fails the whole.
    if (!loadProps(rows->front())) return Stored<wire::AccountRecord>::failure();
    return Stored<wire::AccountRecord>::found(std::move(rows->front()));
}

Stored<std::vector<wire::AccountRecord>> SqliteStore::accounts() {
    std::lock_guard<std::mutex> guard(lock);
    // The records in this list, like those of board(), carry no skins.
    return selectAccounts("ORDER BY id", -1, -1, nullptr);
}

bool SqliteStore::saveAccount(const wire::AccountRecord& r) {
    std::lock_guard<std::mutex> guard(lock);
    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not halfway through the save.
    if (!exec("BEGIN IMMEDIATE")) return false;
    // Inserts a new account or updates the stored one in a single statement. With card id "A"
    // stored, an upload of "B" stores "B" and resets isCheck to 0, while kNoCard keeps "A" and the
    // verdict. A new account starts with isCheck 0 and takes the card texts as they come. The
    // record's own isCheck is ignored.
    Statement upsert(
        db,
        "INSERT INTO t_account (uid, name, cardId, cardName, isCheck, goldNum, len, breakNum, "
        "bestBreakNum, bestBreakTime, onLine, haveAD) VALUES (?1,?2,?3,?4,0,?5,?6,?7,?8,?9,?10,?11) "
        // The SET expressions see the stored row: the card data stay unless real ones come, and
        // the verdict stays unless they change.
        "ON CONFLICT (uid) DO UPDATE SET name = excluded.name, "
        "cardId = CASE WHEN excluded.cardId = ?12 THEN cardId ELSE excluded.cardId END, "
        "cardName = CASE WHEN excluded.cardName = ?12 THEN cardName ELSE excluded.cardName END, "
        "isCheck = CASE WHEN (excluded.cardId <> ?12 AND excluded.cardId <> cardId) OR "
        "(excluded.cardName <> ?12 AND excluded.cardName <> cardName) THEN 0 ELSE isCheck END, "
        "goldNum = excluded.goldNum, "
        "len = excluded.len, breakNum = excluded.breakNum, bestBreakNum = excluded.bestBreakNum, "
        "bestBreakTime = excluded.bestBreakTime, onLine = excluded.onLine, haveAD = excluded.haveAD");
    // The order of the calls must follow ?1 to ?12. A numbered placeholder is bound once however
    // often the SQL uses it, as ?12 is.
    bool ok = upsert.bind(r.uid)
                  .bind(r.name)
                  .bind(r.cardId)
                  .bind(r.cardName)
                  .bind(r.goldNum)
                  .bind(r.len)
                  .bind(r.breakNum)
                  .bind(r.bestBreakNum)
                  .bind(r.bestBreakTime)
                  .bind(r.onLine)
                  .bind(r.haveAd)
                  .bind(kNoCard)
                  .run();
    Statement clear(db, "DELETE FROM t_account_props WHERE uid = ?");
    // The old list is removed whole, or a shorter new list would keep the tail of the old one.
    // After a failure the short circuit skips all later steps.
    ok = ok && clear.bind(r.uid).run();
    // The index becomes the position, which keeps the order for loadProps: {7, 9} gives position 0
    // with 7 and position 1 with 9.
    for (size_t i = 0; ok && i < r.propList.size(); ++i) {
        Statement prop(db, "INSERT INTO t_account_props (uid, position, propId) VALUES (?, ?, ?)");
        ok = prop.bind(r.uid).bind(static_cast<long long>(i)).bind(r.propList[i]).run();
    }
    // Undoes the account row as well, so a save whose skins fail leaves the old account in place.
    if (!ok) {
        exec("ROLLBACK");
        return false;
    }
    return exec("COMMIT");
}

Stored<int> SqliteStore::setCheck(const std::string& uid, bool checked) {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db, "UPDATE t_account SET isCheck = ? WHERE uid = ?");
    if (!s.bind(checked ? 1 : 0).bind(uid).run()) return Stored<int>::failure();
    // SQLite counts matched rows even if the value was the same before, so 0 means that there is
    // no such account.
    return sqlite3_changes(db) > 0 ? Stored<int>::found(checked ? 1 : 0) : Stored<int>::missing();
}

Stored<std::vector<wire::AccountRecord>> SqliteStore::board(Board board, int skip, int count) {
    std::lock_guard<std::mutex> guard(lock);
    // Equal values are ordered by id, so pages do not overlap while the data stand still, and the
    // order agrees with place().
    std::string tail = std::string("ORDER BY ") + boardColumn(board) + " DESC, id LIMIT ? OFFSET ?";
    return selectAccounts(tail.c_str(), count, skip, nullptr);
}

Stored<int> SqliteStore::place(Board board, const std::string& uid) {
    std::lock_guard<std::mutex> guard(lock);
    // Counts the accounts with a higher value, then those with an equal value and a lower id, and
    // adds one. With values 90, 70, 70, 50 for ids 4, 2, 9, 1, id 9 gets 1 + 1 + 1 = 3.
    std::string column = boardColumn(board);
    // Two range counts on the board's index rather than one OR that would scan the table.
    Statement s(db, "SELECT (SELECT COUNT(*) FROM t_account o WHERE o." + column + " > a." + column +
                        ") + (SELECT COUNT(*) FROM t_account o WHERE o." + column + " = a." + column +
                        " AND o.id < a.id) + 1 FROM t_account a WHERE a.uid = ?");
    s.bind(uid);
    // The outer SELECT gives no row for an unknown uid, so the answer is missing and not place 1.
    return oneOf(s, firstInteger);
}

// ---- heads

bool SqliteStore::saveHead(const std::string& uid, const std::string& bytes) {
    std::lock_guard<std::mutex> guard(lock);
    if (!exec("BEGIN IMMEDIATE")) return false;
    Statement s(db, "INSERT OR REPLACE INTO t_head (uid, data) VALUES (?, ?)");
    // The value column holds text, hence the cast before adding: the first head makes the revision
    // 1, the next one 2.
    Statement bump(db,
                   "INSERT INTO t_setting (key, value) VALUES ('headsRevision', 1) "
                   "ON CONFLICT (key) DO UPDATE SET value = CAST(value AS INTEGER) + 1");
    // Either failure rolls back both, so the revision never moves without a stored head, nor a
    // head without the revision.
    if (!s.bind(uid).bindBlob(bytes).run() || !bump.run()) {
        exec("ROLLBACK");
        return false;
    }
    return exec("COMMIT");
}

Stored<long long> SqliteStore::headsRevision() {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db, "SELECT CAST(value AS INTEGER) FROM t_setting WHERE key = 'headsRevision'");
    if (s.row()) return Stored<long long>::found(s.integer(0));
    // Before the first head is saved there is no row, which counts as revision 0.
    return s.failed() ? Stored<long long>::failure() : Stored<long long>::found(0);
}

Stored<std::string> SqliteStore::head(const std::string& uid) {
    std::lock_guard<std::mutex> guard(lock);
    // The join leaves out a head whose uid has no account, as heads() does too.
    Statement s(db, "SELECT h.data FROM t_head h JOIN t_account a ON a.uid = h.uid WHERE h.uid = ?");
    s.bind(uid);
    return oneOf(s, firstText);
}

Stored<std::vector<std::pair<std::string, std::string>>> SqliteStore::heads() {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db, "SELECT h.uid, h.data FROM t_head h JOIN t_account a ON a.uid = h.uid ORDER BY h.uid");
    std::vector<std::pair<std::string, std::string>> all;
    while (s.row()) all.emplace_back(s.text(0), s.text(1));
    // One failed step discards the whole set, so a caller never takes a partial list of heads for
    // the complete one.
    return rowsOf(s, std::move(all));
}

// ---- prizes, activities, version

Store::Take SqliteStore::addPrize(const std::string& uid, int prizeId) {
    std::lock_guard<std::mutex> guard(lock);
    // Checks and insert are one statement. OR IGNORE skips a pair that is already there, thanks to
    // the UNIQUE (uid, prizeId) of the table.
    Statement s(
        db,
        "INSERT OR IGNORE INTO t_prize (uid, prizeId) SELECT ?1, ?2 WHERE EXISTS "
        "(SELECT 1 FROM t_account WHERE uid = ?1) AND EXISTS (SELECT 1 FROM t_activity WHERE id = ?2)");
    if (!s.bind(uid).bind(prizeId).run()) return Take::FAILED;
    // Zero rows means an unknown account, an unknown activity or a prize already taken; all three
    // are refused alike.
    return sqlite3_changes(db) > 0 ? Take::TAKEN : Take::REFUSED;
}

Stored<std::vector<int>> SqliteStore::prizes(const std::string& uid) {
    std::lock_guard<std::mutex> guard(lock);
    // seq grows with each insert, so the ids come in the order in which the prizes were taken. An
    // unknown uid gives an empty list.
    Statement s(db, "SELECT prizeId FROM t_prize WHERE uid = ? ORDER BY seq");
    s.bind(uid);
    std::vector<int> ids;
    while (s.row()) ids.push_back(s.integer(0));
    return rowsOf(s, std::move(ids));
}

std::optional<int> SqliteStore::addActivity(const Activity& a) {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db,
                "INSERT INTO t_activity (id, type, prizeDesc, startTime, endTime, rate, promptly, propType) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // For a NULL id SQLite takes the highest one plus 1: after 7 comes 8, and an empty table
    // starts at 1. Either branch uses up the first placeholder, so the binds below start at the
    // second.
    if (a.id > 0)
        s.bind(a.id);
    else
        s.bindNull();  // SQLite picks the next id
    bool ok = s.bind(a.type)
                  .bind(a.prizeDesc)
                  .bind(a.startTime)
                  .bind(a.endTime)
                  .bind(a.rate)
                  .bind(a.promptly)
                  .bind(a.propType)
                  .run();
    // An id that is already in use violates the primary key and ends here; the existing activity
    // is not overwritten.
    if (!ok) return std::nullopt;
    // id is an INTEGER PRIMARY KEY and so the row id itself, which makes this right for given and
    // for chosen ids.
    return int(sqlite3_last_insert_rowid(db));
}

Stored<std::vector<Activity>> SqliteStore::activities() {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db,
                "SELECT id, type, prizeDesc, startTime, endTime, rate, promptly, propType FROM t_activity "
                "ORDER BY id");
    // Filled by position below, so the column list has to keep the order of the fields in
    // Activity.
    std::vector<Activity> all;
    while (s.row())
        all.push_back({s.integer(0), s.integer(1), s.text(2), s.text(3), s.text(4), s.integer(5),
                       s.integer(6), s.integer(7)});
    return rowsOf(s, std::move(all));
}

Stored<std::string> SqliteStore::version() {
    std::lock_guard<std::mutex> guard(lock);
    Statement s(db, "SELECT value FROM t_setting WHERE key = 'version'");
    // open() seeds this row, so missing would mean that it was deleted afterwards.
    return oneOf(s, firstText);
}

bool SqliteStore::setVersion(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    // Replaces the row under the same key, so it works whether or not a version is stored.
    Statement s(db, "INSERT OR REPLACE INTO t_setting (key, value) VALUES ('version', ?)");
    return s.bind(text).run();
}

}  // namespace svc
