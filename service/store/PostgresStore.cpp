/*
 * Keeps accounts, heads, prizes, activities and the version in PostgreSQL through pooled
 * connections. Single statements go through query(), which leases a connection just for that call;
 * work that must succeed or fail as a whole takes its own lease and runs inside transaction().
 * Results become Stored values that keep a failed read apart from a missing row. No state is
 * cached here, so several instances can share the database, and races between them are settled by
 * the SQL itself: row locks, ON CONFLICT and counts of changed rows.
 */
#include "service/store/PostgresStore.h"

#include "service/HiddenPassword.h"
#include "service/Log.h"

namespace svc {
namespace {

// Texts first, then numbers, in the order of the two member lists below.
const char* kAccountColumns =
    "id, uid, name, cardId, cardName, bestBreakTime, isCheck, goldNum, len, breakNum, bestBreakNum, "
    "onLine, haveAD";
// Column 0 is the id, columns 1 to 5 fill these texts and 6 to 12 the numbers after them. A new
// column has to go into kAccountColumns and the matching list at the same position, or every later
// field reads its neighbour's value.
std::string wire::AccountRecord::*const kTextMembers[] = {
    &wire::AccountRecord::uid, &wire::AccountRecord::name, &wire::AccountRecord::cardId,
    &wire::AccountRecord::cardName, &wire::AccountRecord::bestBreakTime};
int wire::AccountRecord::*const kNumberMembers[] = {
    &wire::AccountRecord::isCheck, &wire::AccountRecord::goldNum,      &wire::AccountRecord::len,
    &wire::AccountRecord::breakNum, &wire::AccountRecord::bestBreakNum, &wire::AccountRecord::onLine,
    &wire::AccountRecord::haveAd};

// Leaves propList empty, since the skins are in a table of their own.
wire::AccountRecord readAccount(const PgResult& r, int row) {
    wire::AccountRecord a;
    int column = 0;
    a.id = r.integer(row, column++);
    for (auto member : kTextMembers) a.*member = r.text(row, column++);
    for (auto member : kNumberMembers) a.*member = r.integer(row, column++);
    return a;
}

// A column name cannot be a bound parameter, so it is spliced into the SQL; choosing between two
// fixed words keeps outside text out of the statement.
const char* boardColumn(Store::Board board) {
    return board == Store::Board::LEN ? "len" : "breakNum";
}

// The one value of a single-row read: found, missing or failed.
template <class T>
Stored<T> oneOf(const PgResult& r, T value) {
    // Failure is tested first because rows() is 0 for a failed result too, which would otherwise
    // pass for a missing row.
    if (!r.ok()) return Stored<T>::failure();
    return r.rows() > 0 ? Stored<T>::found(std::move(value)) : Stored<T>::missing();
}

// A PostgreSQL int[] literal of whole numbers (bound as one parameter).
std::string arrayOf(const std::vector<int>& numbers) {
    // {3, 5} becomes "{3,5}" and an empty list "{}", which PostgreSQL reads as an array without
    // elements.
    std::string out = "{";
    for (size_t i = 0; i < numbers.size(); ++i) out += (i ? "," : "") + std::to_string(numbers[i]);
    return out + "}";
}

// Runs begin, body, then COMMIT, or ROLLBACK when the body failed; true when committed.
template <class Body>
bool transaction(PgLease& db, const char* begin, Body body) {
    // The body must return false as soon as a statement fails. PostgreSQL answers COMMIT in an
    // aborted transaction with a successful rollback, so a swallowed error would be reported here
    // as committed.
    if (!db || !db.exec(begin)) return false;
    if (!body()) {
        db.exec("ROLLBACK");
        return false;
    }
    return db.exec("COMMIT");
}

}  // namespace

PgResult PostgresStore::query(const char* sql, std::initializer_list<PgParam> params, bool bytes) {
    // The lease ends on return, but the result stays readable because libpq keeps it apart from
    // the connection.
    auto db = pool->lease();
    return db ? db.run(sql, params, bytes) : PgResult(nullptr);
}

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& uri, int connections,
                                                   const std::string& defaultVersion, std::string& error) {
    auto pool = PgPool::connect(uri, connections, error);
    if (!pool) return nullptr;
    std::unique_ptr<PostgresStore> store(new PostgresStore(std::move(pool)));
    // Declared after store, so on a failing return the connection goes back before the store and
    // its pool are destroyed.
    auto db = store->pool->lease();
    // DO NOTHING keeps a version already set; the default counts only for a database that has
    // none.
    if (!db || !applyPostgresSchema(db) ||
        !db.run("INSERT INTO t_setting (key, value) VALUES ('version', $1) ON CONFLICT (key) DO NOTHING",
                {defaultVersion})
             .ok()) {
        error = "cannot bring the schema of " + withPasswordHidden(uri) + " up to date";
        return nullptr;
    }
    return store;
}

// ---- accounts and boards

Stored<std::vector<wire::AccountRecord>> PostgresStore::selectAccounts(const std::string& tail,
                                                                       std::initializer_list<PgParam> params) {
    using Rows = Stored<std::vector<wire::AccountRecord>>;
    // tail is joined into the SQL and must be built from fixed text alone; values belong in
    // params. The records come back without their propList.
    PgResult r = query((std::string("SELECT ") + kAccountColumns + " FROM t_account " + tail).c_str(), params);
    if (!r.ok()) return Rows::failure();
    std::vector<wire::AccountRecord> rows;
    for (int i = 0; i < r.rows(); ++i) rows.push_back(readAccount(r, i));
    return Rows::found(std::move(rows));
}

Stored<wire::AccountRecord> PostgresStore::account(const std::string& uid) {
    using One = Stored<wire::AccountRecord>;
    auto db = pool->lease();
    // Declared outside the body so that both answers can still be read after the COMMIT.
    PgResult r(nullptr), props(nullptr);
    // One snapshot for the account and its skins: a save in between cannot mix the two.
    bool ok = transaction(db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", [&] {
        r = db.run((std::string("SELECT ") + kAccountColumns + " FROM t_account WHERE uid = $1").c_str(), {uid});
        props = db.run("SELECT propId FROM t_account_props WHERE uid = $1 ORDER BY position", {uid});
        return r.ok() && props.ok();
    });
    if (!ok) return One::failure();
    // An unknown uid is no failure of the transaction: both reads succeed with no rows, and the
    // absence is told apart here.
    if (r.rows() == 0) return One::missing();
    wire::AccountRecord account = readAccount(r, 0);
    for (int i = 0; i < props.rows(); ++i) account.propList.push_back(props.integer(i, 0));
    return One::found(std::move(account));
}

Stored<std::vector<wire::AccountRecord>> PostgresStore::accounts() {
    return selectAccounts("ORDER BY id", {});
}

// Tries the update first, inserts when no row matched, and updates again when another instance
// inserted in between. For example, with card id "A" stored, an upload of "B" stores "B" and sets
// isCheck to 0, while an upload of kNoCard keeps both "A" and the verdict. The isCheck value in
// the record itself is never written.
bool PostgresStore::saveAccount(const wire::AccountRecord& r) {
    auto db = pool->lease();
    // The SET expressions see the stored row: the card data stay unless real ones come, and the
    // verdict stays unless they change.
    const char* update =
        "UPDATE t_account SET name = $2, "
        "cardId = CASE WHEN $3::text = $12::text THEN cardId ELSE $3 END, "
        "cardName = CASE WHEN $4::text = $12::text THEN cardName ELSE $4 END, "
        "isCheck = CASE WHEN ($3 <> $12 AND $3 <> cardId) OR ($4 <> $12 AND $4 <> cardName) "
        "THEN 0 ELSE isCheck END, goldNum = $5, len = $6, breakNum = $7, bestBreakNum = $8, "
        "bestBreakTime = $9, onLine = $10, haveAD = $11 WHERE uid = $1";
    // A new account: inserted only when no other instance inserted it meanwhile (then it is
    // updated), so an upload never spends an id on an account that already has one.
    const char* insert =
        "INSERT INTO t_account (uid, name, cardId, cardName, isCheck, goldNum, len, breakNum, "
        "bestBreakNum, bestBreakTime, onLine, haveAD) VALUES ($1,$2,$3,$4,0,$5,$6,$7,$8,$9,$10,$11) "
        "ON CONFLICT (uid) DO NOTHING";
    // Both statements number their first eleven parameters alike. Just the update mentions $12,
    // and PostgreSQL rejects a call that binds more parameters than the statement uses, hence the
    // switch.
    auto values = [&](const char* sql, bool withNoCard) {
        if (withNoCard)
            return db.run(sql, {r.uid, r.name, r.cardId, r.cardName, r.goldNum, r.len, r.breakNum,
                                r.bestBreakNum, r.bestBreakTime, r.onLine, r.haveAd, kNoCard});
        return db.run(sql, {r.uid, r.name, r.cardId, r.cardName, r.goldNum, r.len, r.breakNum, r.bestBreakNum,
                            r.bestBreakTime, r.onLine, r.haveAd});
    };
    return transaction(db, "BEGIN", [&] {
        PgResult updated = values(update, true);
        if (!updated.ok()) return false;
        // PostgreSQL counts matched rows even when their values stay the same, so 0 means that the
        // account does not exist yet.
        if (updated.changed() == 0) {
            PgResult inserted = values(insert, false);
            if (!inserted.ok()) return false;
            // The insert waits for a rival transaction holding the same uid. Once that has
            // committed, the insert changes nothing, and at the default isolation level the
            // repeated update sees the new row and must hit exactly one.
            if (inserted.changed() == 0 && values(update, true).changed() != 1) return false;
        }
        // The list is replaced as a whole. WITH ORDINALITY counts from 1, so {7,9} is stored as
        // position 0 with 7 and position 1 with 9; an empty list inserts nothing and still
        // succeeds. The account row stays locked by the write above until COMMIT, so two saves of
        // one account cannot mix their lists.
        return db.run("DELETE FROM t_account_props WHERE uid = $1", {r.uid}).ok() &&
               db.run("INSERT INTO t_account_props (uid, position, propId) "
                      "SELECT $1, t.o - 1, t.p FROM unnest($2::int[]) WITH ORDINALITY AS t(p, o)",
                      {r.uid, arrayOf(r.propList)})
                   .ok();
    });
}

Stored<int> PostgresStore::setCheck(const std::string& uid, bool checked) {
    PgResult r = query("UPDATE t_account SET isCheck = $1 WHERE uid = $2", {checked ? 1 : 0, uid});
    if (!r.ok()) return Stored<int>::failure();
    // Setting the value it already has still counts as a change, so 0 rows means an unknown uid.
    return r.changed() > 0 ? Stored<int>::found(checked ? 1 : 0) : Stored<int>::missing();
}

Stored<std::vector<wire::AccountRecord>> PostgresStore::board(Board board, int skip, int count) {
    // Ties are ordered by id, the same rule place() counts by, so a list and a place agree. Skip
    // 10 and count 5 give places 11 to 15.
    return selectAccounts(std::string("ORDER BY ") + boardColumn(board) + " DESC, id LIMIT $1 OFFSET $2",
                          {count, skip});
}

Stored<int> PostgresStore::place(Board board, const std::string& uid) {
    // The place is the number of accounts with a higher value, plus those with an equal value and
    // a lower id, plus one. With values 50, 40, 40 for ids 1, 2, 3, id 3 gets 1 + 1 + 1 = 3.
    std::string column = boardColumn(board);
    // Two range counts on the board's index rather than one OR that would scan the table.
    std::string sql = "SELECT (SELECT COUNT(*) FROM t_account o WHERE o." + column + " > a." + column +
                      ") + (SELECT COUNT(*) FROM t_account o WHERE o." + column + " = a." + column +
                      " AND o.id < a.id) + 1 FROM t_account a WHERE a.uid = $1";
    PgResult r = query(sql.c_str(), {uid});
    // The argument is evaluated before oneOf looks at the result, so the row check has to be made
    // here as well.
    return oneOf(r, r.rows() > 0 ? r.integer(0, 0) : 0);
}

// ---- heads

bool PostgresStore::saveHead(const std::string& uid, const std::string& bytes) {
    auto db = pool->lease();
    // The head and the revision change together, so a reader that compares revisions cannot miss a
    // stored head. The counter is kept as text: "7" is cast, raised and written back as "8". Its
    // row lock makes concurrent saves count one after the other.
    return transaction(db, "BEGIN", [&] {
        return db.run("INSERT INTO t_head (uid, data) VALUES ($1, $2) "
                      "ON CONFLICT (uid) DO UPDATE SET data = excluded.data",
                      {uid, PgParam::bytes(bytes)})
                   .ok() &&
               db.run("INSERT INTO t_setting (key, value) VALUES ('headsRevision', '1') ON CONFLICT (key) "
                      "DO UPDATE SET value = (t_setting.value::bigint + 1)::text")
                   .ok();
    });
}

Stored<long long> PostgresStore::headsRevision() {
    PgResult r = query("SELECT value::bigint FROM t_setting WHERE key = 'headsRevision'");
    if (!r.ok()) return Stored<long long>::failure();
    // No row means that no head was saved yet, which is revision 0 and not an error; the first
    // save makes it 1.
    return Stored<long long>::found(r.rows() > 0 ? r.number(0, 0) : 0);
}

Stored<std::string> PostgresStore::head(const std::string& uid) {
    // The join hides a head whose uid has no account, which then reads as missing. Binary answers
    // are asked for because bytea in text form would arrive escaped.
    PgResult r = query("SELECT h.data FROM t_head h JOIN t_account a ON a.uid = h.uid WHERE h.uid = $1",
                        {uid}, true);
    return oneOf(r, r.rows() > 0 ? r.text(0, 0) : std::string());
}

Stored<std::vector<std::pair<std::string, std::string>>> PostgresStore::heads() {
    using All = Stored<std::vector<std::pair<std::string, std::string>>>;
    // The binary format applies to both columns; for a text column it is simply the characters, so
    // text() can read the uid too.
    PgResult r = query("SELECT h.uid, h.data FROM t_head h JOIN t_account a ON a.uid = h.uid ORDER BY h.uid",
                        {}, true);
    if (!r.ok()) return All::failure();
    std::vector<std::pair<std::string, std::string>> all;
    for (int i = 0; i < r.rows(); ++i) all.emplace_back(r.text(i, 0), r.text(i, 1));
    return All::found(std::move(all));
}

// ---- prizes, activities, version

Store::Take PostgresStore::addPrize(const std::string& uid, int prizeId) {
    // The checks and the insert are one statement, so two claims at the same moment cannot both be
    // taken. The casts are needed because a bare SELECT list gives the server no column types to
    // infer from.
    PgResult r = query(
        "INSERT INTO t_prize (uid, prizeId) SELECT $1::text, $2::int WHERE EXISTS "
        "(SELECT 1 FROM t_account WHERE uid = $1::text) AND EXISTS (SELECT 1 FROM t_activity WHERE id = $2::int) "
        "ON CONFLICT DO NOTHING",
        {uid, prizeId});
    if (!r.ok()) return Take::FAILED;
    // Refused covers an unknown account, an unknown activity and a prize taken before; the caller
    // cannot tell them apart.
    return r.changed() > 0 ? Take::TAKEN : Take::REFUSED;
}

Stored<std::vector<int>> PostgresStore::prizes(const std::string& uid) {
    PgResult r = query("SELECT prizeId FROM t_prize WHERE uid = $1 ORDER BY seq", {uid});
    // An unknown uid gives an empty list, not a missing one.
    if (!r.ok()) return Stored<std::vector<int>>::failure();
    std::vector<int> ids;
    for (int i = 0; i < r.rows(); ++i) ids.push_back(r.integer(i, 0));
    return Stored<std::vector<int>>::found(std::move(ids));
}

std::optional<int> PostgresStore::addActivity(const Activity& a) {
    // Id 0 takes the one after the highest, as the embedded store does.
    PgResult r = query(
        "INSERT INTO t_activity (id, type, prizeDesc, startTime, endTime, rate, promptly, propType) "
        "VALUES (COALESCE($1::int, (SELECT COALESCE(MAX(id), 0) + 1 FROM t_activity)), $2, $3, $4, $5, $6, $7, $8) "
        "RETURNING id",
        {a.id > 0 ? PgParam(a.id) : PgParam::null(), a.type, a.prizeDesc, a.startTime, a.endTime, a.rate,
         a.promptly, a.propType});
    // RETURNING hands back the id really used: with a highest id of 7, an activity with id 0 gets
    // 8, and in an empty table 1.
    if (!r.ok() || r.rows() != 1) return std::nullopt;
    return r.integer(0, 0);
}

Stored<std::vector<Activity>> PostgresStore::activities() {
    PgResult r = query(
        "SELECT id, type, prizeDesc, startTime, endTime, rate, promptly, propType FROM t_activity ORDER BY id");
    if (!r.ok()) return Stored<std::vector<Activity>>::failure();
    std::vector<Activity> all;
    // The braces fill Activity by position, so the SELECT list must follow the order of its
    // fields.
    for (int i = 0; i < r.rows(); ++i)
        all.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4), r.integer(i, 5),
                       r.integer(i, 6), r.integer(i, 7)});
    return Stored<std::vector<Activity>>::found(std::move(all));
}

Stored<std::string> PostgresStore::version() {
    PgResult r = query("SELECT value FROM t_setting WHERE key = 'version'");
    // open() puts a version row in place, so missing is expected only if that row was deleted
    // later.
    return oneOf(r, r.rows() > 0 ? r.text(0, 0) : std::string());
}

bool PostgresStore::setVersion(const std::string& text) {
    return query("INSERT INTO t_setting (key, value) VALUES ('version', $1) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 {text})
        .ok();
}

}  // namespace svc
