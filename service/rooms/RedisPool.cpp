/*
 * Runs one script on a Redis server over a bounded set of reused connections. Opening the pool
 * makes the first connection and loads the script over it, keeping the SHA-1 the server answers
 * with. Each run then leases a connection, calls the script by that SHA-1 and gives the connection
 * back, or closes it when it broke. Threads share the idle list, the count of open connections and
 * the quiet time under one lock, which is not held while connecting or waiting for a reply.
 */
#include "service/rooms/RedisPool.h"

#include <hiredis/hiredis.h>

#include <cstring>

#include "service/HiddenPassword.h"
#include "service/Log.h"

namespace svc {
namespace {

// The remainder keeps tv_usec below one million: 1500 ms becomes 1 s and 500000 us.
timeval toTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = long(ms.count() / 1000);
    tv.tv_usec = long(ms.count() % 1000 * 1000);
    return tv;
}

// The deleter of every Reply that call() makes; hiredis frees through a non-const pointer, hence
// the cast.
void freeReply(const redisReply* reply) {
    freeReplyObject(const_cast<redisReply*>(reply));
}

// A command of fixed words, for the set-up of a connection; false (error set) unless it worked.
bool simpleCommand(redisContext* conn, const std::vector<std::string>& words, std::string& error) {
    // Words go with their lengths rather than through a format string, so a password may hold
    // spaces or percent signs.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(conn, int(argv.size()), argv.data(), lengths.data()));
    // No reply means the connection itself failed and the reason is in the context; an error reply
    // is the server's own refusal.
    if (!reply) {
        error = conn->errstr;
        return false;
    }
    bool ok = reply->type != REDIS_REPLY_ERROR;
    if (!ok) error = std::string(reply->str, reply->len);
    freeReplyObject(reply);
    return ok;
}

}  // namespace

// Zero connections counts as one, since with a size of zero lease() could never open any.
RedisPool::RedisPool(RedisAddress address, std::string shownUri, size_t connections, std::string script)
    : address(std::move(address)),
      shownUri(std::move(shownUri)),
      size(connections ? connections : 1),
      script(std::move(script)) {}

// Only idle connections are closed here, so every leased one must have come back before the pool
// goes.
RedisPool::~RedisPool() {
    for (auto* conn : idle) redisFree(conn);
}

std::unique_ptr<RedisPool> RedisPool::open(const std::string& uri, size_t connections, std::string script,
                                           std::string& error) {
    auto address = parseRedisAddress(uri);
    if (!address) {
        error = "rooms wants local or redis://HOST:PORT/DB";
        return nullptr;
    }
    std::unique_ptr<RedisPool> pool(
        new RedisPool(*address, withPasswordHidden(uri), connections, std::move(script)));
    redisContext* conn = pool->connect(error);
    if (!conn) return nullptr;
    // The script goes to the server once; calls name it by its SHA-1.
    const char* argv[] = {"SCRIPT", "LOAD", pool->script.c_str()};
    const size_t lengths[] = {6, 4, pool->script.size()};
    auto* reply = static_cast<redisReply*>(redisCommandArgv(conn, 3, argv, lengths));
    if (!reply || reply->type != REDIS_REPLY_STRING) {
        // The message is put together before the reply and the connection are freed, because it
        // reads from both.
        error = "rooms at " + pool->shownUri + " did not take the rooms script: " +
                (reply ? std::string(reply->str ? reply->str : "", reply->len) : std::string(conn->errstr));
        if (reply) freeReplyObject(reply);
        redisFree(conn);
        return nullptr;
    }
    pool->sha.assign(reply->str, reply->len);
    freeReplyObject(reply);
    // The first connection takes a slot too: open_ counts idle and leased connections together.
    pool->open_ = 1;
    pool->idle.push_back(conn);
    return pool;
}

redisContext* RedisPool::connect(std::string& error) {
    redisContext* conn =
        redisConnectWithTimeout(address.host.c_str(), address.port, toTimeval(kConnectTimeout));
    // hiredis gives null only when it cannot allocate a context; any other failure comes as a
    // context with err set, which still has to be freed.
    if (!conn || conn->err) {
        error = "cannot reach the rooms server " + shownUri + ": " + (conn ? conn->errstr : "out of memory");
        if (conn) redisFree(conn);
        return nullptr;
    }
    redisSetTimeout(conn, toTimeval(kCommandTimeout));
    redisEnableKeepAlive(conn);
    std::string why;
    // A named user signs in as that user (Redis 6 ACLs); a password alone, as the default user.
    std::vector<std::string> auth{"AUTH", address.password};
    if (!address.user.empty()) auth.insert(auth.begin() + 1, address.user);
    // Signing in comes before SELECT, which a server that wants a password would refuse. A new
    // connection starts in database 0, so that one needs no SELECT.
    if ((!address.password.empty() && !simpleCommand(conn, auth, why)) ||
        (address.db != 0 && !simpleCommand(conn, {"SELECT", std::to_string(address.db)}, why))) {
        error = "the rooms server " + shownUri + " refused the connection: " + why;
        redisFree(conn);
        return nullptr;
    }
    return conn;
}

// Gives an idle connection or a new one, or null. Whoever gets one must pass it to giveBack()
// once, or its slot stays taken.
redisContext* RedisPool::lease() {
    std::unique_lock<std::mutex> guard(lock);
    if (!freed.wait_for(guard, kLeaseTimeout, [this] { return !idle.empty() || open_ < size; })) {
        // logFailure() takes the same lock, so it has to be released first.
        guard.unlock();
        logFailure("no free connection to " + shownUri + " in time");
        return nullptr;
    }
    if (!idle.empty()) {
        redisContext* conn = idle.back();
        idle.pop_back();
        return conn;
    }
    // A server whose connect timed out a moment ago is not asked again at once: requests fail
    // fast instead of each waiting out a connect time-out on a relaying thread.
    if (std::chrono::steady_clock::now() < quietUntil) return nullptr;
    // The slot is claimed before the lock is released, so threads connecting at the same time
    // cannot exceed size: with size 4 and 3 open, one thread connects and the next waits.
    ++open_;
    guard.unlock();
    std::string error;
    const auto began = std::chrono::steady_clock::now();
    redisContext* conn = connect(error);
    if (!conn) {
        logFailure(error);
        guard.lock();
        --open_;
        // Refused at once is cheap to try again; a connect that waited for its time-out is not.
        if (std::chrono::steady_clock::now() - began >= kConnectTimeout / 2)
            quietUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        freed.notify_one();
    }
    return conn;
}

void RedisPool::giveBack(redisContext* conn, bool broken) {
    std::lock_guard<std::mutex> guard(lock);
    if (broken) {
        redisFree(conn);
        --open_;
    } else {
        idle.push_back(conn);
    }
    freed.notify_one();
}

// The "0" says that no keys follow, so the script finds all of args in ARGV.
RedisPool::Reply RedisPool::call(redisContext* conn, const std::vector<std::string_view>& args, bool bySha) {
    std::vector<const char*> argv{bySha ? "EVALSHA" : "EVAL", bySha ? sha.data() : script.data(), "0"};
    std::vector<size_t> lengths{bySha ? 7u : 4u, bySha ? sha.size() : script.size(), 1u};
    for (auto arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(conn, int(argv.size()), argv.data(), lengths.data()));
    return Reply(reply, freeReply);
}

// Call without holding the lock. Failures that are not due are only counted, and the next line
// logged tells how many.
void RedisPool::logFailure(const std::string& what) {
    long long heldBack = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!failures.due(heldBack)) return;
    }
    if (heldBack > 0)
        logError("rooms: %s (and %lld more failures)", what.c_str(), heldBack);
    else
        logError("rooms: %s", what.c_str());
}

RedisPool::Reply RedisPool::run(const std::vector<std::string_view>& args) {
    // A connection idle since before the server restarted fails at its first use: that call is
    // made once more on a fresh connection.
    for (int attempt = 0; attempt < 2; ++attempt) {
        redisContext* conn = lease();
        if (!conn) return nullptr;
        Reply reply = call(conn, args, true);
        if (reply && reply->type == REDIS_REPLY_ERROR && std::strncmp(reply->str, "NOSCRIPT", 8) == 0)
            reply = call(conn, args, false);  // the server lost its scripts: EVAL loads it again
        if (!reply) {
            // Read before giveBack(), which frees the context. The script must bear running twice,
            // since a connection can drop after the server ran it but before the reply arrived.
            const bool dropped = conn->err == REDIS_ERR_EOF || conn->err == REDIS_ERR_IO;
            logFailure(shownUri + ": " + conn->errstr);
            giveBack(conn, true);
            if (dropped && attempt == 0) continue;
            return nullptr;
        }
        // The reply owns its memory, so the connection can serve another thread before the reply
        // is read. An error reply leaves the connection usable.
        giveBack(conn, false);
        if (reply->type == REDIS_REPLY_ERROR) {
            logFailure(shownUri + " answered " + std::string(reply->str, reply->len));
            return nullptr;
        }
        return reply;
    }
    return nullptr;
}

}  // namespace svc
