/*
 * Lends PostgreSQL connections to request threads and wraps libpq answers in results that free
 * themselves. A caller takes a lease, runs statements on it, and the lease's destructor puts the
 * connection back and wakes one waiting thread. The mutex guards just the idle list, so a slow
 * statement or reconnect does not block other threads. The per-thread lost flag is cleared by each
 * lease and set when a connection fails, so it has to be read on the same thread before the next
 * lease.
 */
#include "service/store/PgPool.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>

#include "service/HiddenPassword.h"
#include "service/Log.h"

namespace svc {
namespace {

thread_local bool lostOnThisThread = false;

// Connect and TCP time-outs so that neither a dead server nor a dead network holds a request
// forever, and the server's notices ("already exists, skipping") kept off the operator's
// terminal; the URI's own values win (libpq takes the later of repeated keywords, and the URI is
// expanded in place of dbname).
pg_conn* open(const std::string& uri) {
    // Both arrays run in parallel and end with nullptr. The first time-out counts seconds, the
    // second milliseconds, the third seconds.
    const char* keys[] = {"connect_timeout", "tcp_user_timeout", "keepalives_idle", "options", "dbname", nullptr};
    const char* values[] = {"5", "10000", "30", "-c client_min_messages=warning", uri.c_str(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

}  // namespace

bool storageLostOnThisThread() {
    return lostOnThisThread;
}

void noteStorageLost(bool lost) {
    lostOnThisThread = lost;
}

// ---- results

PgResult::PgResult(pg_result* result) : result(result) {}

PgResult::~PgResult() {
    PQclear(result);
}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
    if (this != &other) {
        PQclear(result);
        result = other.result;
        other.result = nullptr;
    }
    return *this;
}

bool PgResult::ok() const {
    // A null result stands for a statement that never ran, for example because no connection was
    // free.
    if (!result) return false;
    auto status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int PgResult::rows() const {
    return ok() ? PQntuples(result) : 0;
}

long long PgResult::changed() const {
    return ok() ? std::atoll(PQcmdTuples(result)) : 0;
}

std::string PgResult::text(int row, int column) const {
    // The length comes from libpq, so zero bytes inside a bytea survive; SQL NULL reads as an
    // empty string.
    return std::string(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
}

int PgResult::integer(int row, int column) const {
    return std::atoi(PQgetvalue(result, row, column));
}

long long PgResult::number(int row, int column) const {
    return std::atoll(PQgetvalue(result, row, column));
}

// ---- leases

PgLease::~PgLease() {
    if (conn) pool.giveBack(conn);
}

PgResult PgLease::run(const char* sql, std::initializer_list<PgParam> params, bool bytes) {
    // The pointers refer to strings inside params, which outlive the call. No parameter types are
    // sent, so the server infers them, and the SQL needs a cast such as $1::int where the context
    // does not tell.
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const auto& p : params) {
        values.push_back(p.isNull ? nullptr : p.value.data());
        lengths.push_back(int(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    PgResult result(PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), lengths.data(),
                                 formats.data(), bytes ? 1 : 0));
    if (!result.ok()) {
        logError("postgres: \"%.60s\" failed: %s", sql, PQerrorMessage(conn));
        // A statement refused for its data leaves the connection OK and the flag untouched.
        if (PQstatus(conn) != CONNECTION_OK) noteStorageLost(true);
    }
    return result;
}

bool PgLease::exec(const char* sql) {
    PgResult result(PQexec(conn, sql));
    if (!result.ok()) {
        logError("postgres: \"%.60s\" failed: %s", sql, PQerrorMessage(conn));
        if (PQstatus(conn) != CONNECTION_OK) noteStorageLost(true);
    }
    return result.ok();
}

// ---- the pool

std::unique_ptr<PgPool> PgPool::connect(const std::string& uri, int size, std::string& error) {
    // The pool owns each connection once it is listed: if the third of five fails, leaving here
    // closes the first two.
    std::unique_ptr<PgPool> pool(new PgPool(uri));
    for (int i = 0; i < size; ++i) {
        pg_conn* conn = open(uri);
        if (PQstatus(conn) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the message together with the connection.
            std::string why = PQerrorMessage(conn);
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            error = "cannot reach PostgreSQL at " + withPasswordHidden(uri) + ": " + why;
            PQfinish(conn);
            return nullptr;
        }
        pool->all.push_back(conn);
        pool->idle.push_back(conn);
    }
    return pool;
}

PgPool::~PgPool() {
    // Closes leased connections too, so every lease must have ended before the pool goes.
    for (pg_conn* conn : all) PQfinish(conn);
}

PgLease PgPool::lease() {
    noteStorageLost(false);
    pg_conn* conn = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock);
        if (!freed.wait_for(guard, std::chrono::seconds(10), [this] { return !idle.empty(); })) {
            logError("postgres: no free connection within 10 s");
            noteStorageLost(true);
            return PgLease(*this, nullptr);
        }
        conn = idle.back();
        idle.pop_back();
    }
    // PQstatus reports what libpq has already noticed and does not ask the server. A connection
    // that died while idle therefore fails one statement first and is reset by a later lease.
    if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) {
        // Lost (server restarted, network gone) or left inside a failed transaction: start over.
        PQreset(conn);
        if (PQstatus(conn) != CONNECTION_OK) {
            logError("postgres: cannot reconnect to %s: %s", withPasswordHidden(uri).c_str(),
                     PQerrorMessage(conn));
            noteStorageLost(true);
            // Even a dead connection goes back to the idle list; otherwise each failed reconnect
            // would shrink the pool for good.
            giveBack(conn);
            return PgLease(*this, nullptr);
        }
        logLine("postgres: reconnected to %s", withPasswordHidden(uri).c_str());
    }
    return PgLease(*this, conn);
}

void PgPool::giveBack(pg_conn* conn) {
    {
        std::lock_guard<std::mutex> guard(lock);
        idle.push_back(conn);
    }
    freed.notify_one();
}

}  // namespace svc
