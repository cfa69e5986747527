/*
 * Runs a redis-server child process for the tests and hands out databases on it. The constructor
 * settles the folder and port once, and start and stop reuse them, so a restarted server is found
 * at the same address. A constructor step that fails leaves its cause in why.
 */
#include "RedisServer.h"

#include <hiredis/hiredis.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "FreePort.h"
#include "ServerProcess.h"

namespace testing_service {
namespace {

const char* const kServerProgram = "/usr/bin/redis-server";

// Only a status reply counts as ready; an error reply, a refused connection or a timeout does not.
bool answersPing(uint16_t port) {
    timeval tv{1, 0};
    redisContext* conn = redisConnectWithTimeout("127.0.0.1", port, tv);
    bool ok = false;
    if (conn && !conn->err) {
        redisSetTimeout(conn, tv);
        auto* reply = static_cast<redisReply*>(redisCommand(conn, "PING"));
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        if (reply) freeReplyObject(reply);
    }
    if (conn) redisFree(conn);
    return ok;
}

}  // namespace

RedisServer& RedisServer::shared() {
    static RedisServer server;
    return server;
}

RedisServer::RedisServer() {
    if (access(kServerProgram, X_OK) != 0) {
        why = "redis-server not installed (scripts/setup installs redis-server)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "snake-redis-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a temporary folder";
        return;
    }
    dir = pattern;
    listenPort = freeLoopbackPort();
    if (!start()) why = "redis-server did not start on port " + std::to_string(listenPort);
}

RedisServer::~RedisServer() {
    stop();
    std::error_code ec;
    // dir is still empty when the constructor returned early. The error_code overload keeps the
    // destructor from throwing.
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

bool RedisServer::start() {
    // Staying in the foreground (daemonize no) keeps the spawned pid the server's own, which
    // waitpid and the death signal rely on.
    const std::vector<std::string> args{kServerProgram, "--port", std::to_string(listenPort), "--bind", "127.0.0.1",
                                        "--dir", dir.string(), "--save", "", "--appendonly", "no",
                                        "--databases", std::to_string(kDatabases), "--daemonize", "no"};
    pid = spawnServer(args, (dir / "redis.log").string(), ServerUser{}, SIGKILL);
    if (pid < 0) return false;
    // Up to 30 s for the server to answer; ends early when it died.
    for (int i = 0; i < 300; ++i) {
        if (answersPing(listenPort)) return true;
        // A match means the child has ended and is now reaped; clearing pid keeps stop from
        // signalling a number that may be reused.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The child still runs here, so pid is kept for stop to end it.
    return false;
}

void RedisServer::stop() {
    stopServer(pid, SIGTERM);
}

std::string RedisServer::freshDatabase() {
    // The first call gives 1, the 63rd 63 and the 64th 0, which stays within the range passed as
    // --databases.
    const int db = ++databases % kDatabases;
    return "redis://127.0.0.1:" + std::to_string(listenPort) + "/" + std::to_string(db);
}

}  // namespace testing_service
