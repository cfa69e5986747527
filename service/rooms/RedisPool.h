#pragma once
// A few connections to one Redis server that run one Lua script: loaded once, then called by
// its SHA-1 (sent whole again when the server no longer knows it, after a restart). Every wait
// is bounded: connecting, each command, and waiting for a free connection. A connection that
// fails is dropped; the next call connects anew, so a server that comes back is used again.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/LogThrottle.h"
#include "service/RedisAddress.h"

struct redisContext;
struct redisReply;

namespace svc {

class RedisPool {
public:
    using Reply = std::shared_ptr<const redisReply>;

    // Connects once and loads the script, so that a server which cannot be reached is found at
    // start; none with error naming the server (its password hidden).
    static std::unique_ptr<RedisPool> open(const std::string& uri, size_t connections, std::string script,
                                           std::string& error);
    ~RedisPool();

    // The script's answer to args on one of the connections; null (logged) when the server
    // could not be reached in time or answered an error.
    Reply run(const std::vector<std::string_view>& args);

    static constexpr std::chrono::milliseconds kConnectTimeout{2000}, kCommandTimeout{2000},
        kLeaseTimeout{2000};

private:
    RedisPool(RedisAddress address, std::string shownUri, size_t connections, std::string script);
    redisContext* connect(std::string& error);
    redisContext* lease();
    void giveBack(redisContext* conn, bool broken);
    Reply call(redisContext* conn, const std::vector<std::string_view>& args, bool bySha);
    // A lost server fails every request: one line a second says so.
    void logFailure(const std::string& what);

    const RedisAddress address;
    const std::string shownUri;
    const size_t size;
    const std::string script;
    std::string sha;  // of the script, as the server answered when it was loaded
    std::mutex lock;
    std::condition_variable freed;
    size_t open_ = 0;  // connections made and not dropped
    std::vector<redisContext*> idle;
    std::chrono::steady_clock::time_point quietUntil;  // no new connection tried before this
    LogThrottle failures{std::chrono::seconds(1)};     // under lock
};

}  // namespace svc
