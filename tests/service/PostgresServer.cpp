#include "PostgresServer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ServerProcess.h"

namespace testing_service {
namespace {

std::string findServerBin() {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    return found.back().string();
}

std::string conninfo(uint16_t port, const std::string& db) {
    return "host=127.0.0.1 port=" + std::to_string(port) + " user=snake dbname=" + db + " connect_timeout=3";
}

}  // namespace

PostgresServer& PostgresServer::shared() {
    static PostgresServer server;
    return server;
}

PostgresServer::PostgresServer() {
    bin = findServerBin();
    if (bin.empty()) {
        why = "PostgreSQL server programs not installed (scripts/setup installs postgresql)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "snake-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a temporary folder";
        return;
    }
    dir = pattern;
    userId = getuid();
    groupId = getgid();
    if (userId == 0) {
        // The server refuses to run as root: the folder and the server belong to postgres.
        passwd* pw = getpwnam("postgres");
        if (!pw) {
            why = "running as root and there is no postgres user to run the server as";
            return;
        }
        userId = pw->pw_uid;
        groupId = pw->pw_gid;
        if (chown(dir.c_str(), userId, groupId) != 0) {
            why = "cannot hand the temporary folder to the postgres user";
            return;
        }
    }
    if (!runAsServerUser({bin + "/initdb", "-D", (dir / "data").string(), "-U", "snake", "-A", "trust", "-E",
                          "UTF8", "--locale=C", "--no-sync"},
                         true)) {
        why = "initdb failed (see " + (dir / "initdb.log").string() + ")";
        return;
    }
    listenPort = freeLoopbackPort();
    if (!start()) why = "postgres did not start on port " + std::to_string(listenPort);
}

PostgresServer::~PostgresServer() {
    stop();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

bool PostgresServer::runAsServerUser(const std::vector<std::string>& args, bool wait) {
    const std::string log = (dir / (wait ? "initdb.log" : "postgres.log")).string();
    const int child = spawnServer(args, log, ServerUser{getuid() == 0, userId, groupId}, SIGQUIT);
    if (child < 0) return false;
    if (!wait) {
        pid = child;
        return true;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PostgresServer::start() {
    if (!runAsServerUser({bin + "/postgres", "-D", (dir / "data").string(), "-p", std::to_string(listenPort), "-k",
                          dir.string(), "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                          "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=40",
                          "-c", "shared_buffers=16MB"},
                         false))
        return false;
    // Up to 30 s for the server to accept connections; ends early when it died.
    for (int i = 0; i < 300; ++i) {
        if (PQping(conninfo(listenPort, "postgres").c_str()) == PQPING_OK) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PostgresServer::stop() {
    stopServer(pid, SIGINT);  // fast shutdown: connections are closed at once
}

std::string PostgresServer::freshDatabase() {
    std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases);
    PGconn* conn = PQconnectdb(conninfo(listenPort, "postgres").c_str());
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).c_str());  // a name of digits made here
    PQclear(r);
    PQfinish(conn);
    return "postgresql://snake@127.0.0.1:" + std::to_string(listenPort) + "/" + name;
}

}  // namespace testing_service
