#pragma once
// A fixed number of libpq connections to one PostgreSQL server, leased one request at a time.
// A connection found broken is reset on its next lease, so the service reconnects by itself once
// the server is back; every wait for a free connection or for the server ends.

#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace svc {

// One bound parameter: text, raw bytes or SQL NULL. Values never become part of the SQL text.
struct PgParam {
    PgParam(const std::string& text) : value(text) {}
    PgParam(const char* text) : value(text) {}
    PgParam(long long number) : value(std::to_string(number)) {}
    PgParam(int number) : value(std::to_string(number)) {}
    static PgParam bytes(const std::string& raw) {
        PgParam p(raw);
        p.binary = true;
        return p;
    }
    static PgParam null() {
        PgParam p("");
        p.isNull = true;
        return p;
    }
    std::string value;
    bool binary = false;
    bool isNull = false;
};

// The answer of one statement; ok() is false when it failed (the failure is logged).
class PgResult {
public:
    explicit PgResult(pg_result* result);
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result(other.result) { other.result = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    bool ok() const;
    int rows() const;
    // Rows the statement inserted, updated or deleted.
    long long changed() const;
    std::string text(int row, int column) const;
    int integer(int row, int column) const;
    long long number(int row, int column) const;

private:
    pg_result* result;
};

class PgPool;

// A leased connection, given back when it goes out of scope.
class PgLease {
public:
    PgLease(PgPool& pool, pg_conn* conn) : pool(pool), conn(conn) {}
    ~PgLease();
    PgLease(const PgLease&) = delete;
    PgLease& operator=(const PgLease&) = delete;

    explicit operator bool() const { return conn != nullptr; }
    // Runs one statement with bound parameters; bytes answers columns as raw bytes (for bytea),
    // otherwise as text.
    PgResult run(const char* sql, std::initializer_list<PgParam> params = {}, bool bytes = false);
    // Several statements without parameters (schema steps, BEGIN, COMMIT).
    bool exec(const char* sql);

private:
    PgPool& pool;
    pg_conn* conn;
};

class PgPool {
public:
    // Connects size connections to uri; none, with error naming the server, when it cannot.
    static std::unique_ptr<PgPool> connect(const std::string& uri, int size, std::string& error);
    ~PgPool();

    // A free connection, reset first when it broke; an empty lease when none is free within
    // the wait or the server cannot be reached (the request then fails as storage lost).
    PgLease lease();

private:
    friend class PgLease;
    explicit PgPool(std::string uri) : uri(std::move(uri)) {}
    void giveBack(pg_conn* conn);

    std::string uri;
    std::mutex lock;
    std::condition_variable freed;
    std::vector<pg_conn*> all;
    std::vector<pg_conn*> idle;
};

// Whether the last storage failure on this thread came from a lost database connection rather
// than from the data: the handlers answer those with 503.
bool storageLostOnThisThread();
void noteStorageLost(bool lost);

}  // namespace svc
