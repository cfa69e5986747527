#pragma once
// A Redis server of the test's own: redis-server in a temporary folder on a free loopback port,
// keeping nothing on disk, ended with the test process and stopped (the folder removed) at the
// end. Empty reason() when running, else why not.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_service {

class RedisServer {
public:
    RedisServer();
    ~RedisServer();

    const std::string& reason() const { return why; }
    uint16_t port() const { return listenPort; }
    // The URI of a database nobody else in this process uses.
    std::string freshDatabase();
    // Stops and starts the server on the same port: everything it held is gone.
    void stop();
    bool start();

    // The server of this test process, started on first use.
    static RedisServer& shared();

    static constexpr int kDatabases = 64;

private:
    std::filesystem::path dir;
    std::string why;
    uint16_t listenPort = 0;
    int pid = -1;
    int databases = 0;
};

}  // namespace testing_service
