#pragma once
// A PostgreSQL server of the test's own: initdb into a temporary folder, postgres on a free
// loopback port, stopped (and the folder removed) at the end. As root it runs as the postgres
// user, since the server refuses root. Empty reason() when running, else why not.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FreePort.h"

namespace testing_service {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();

    const std::string& reason() const { return why; }
    uint16_t port() const { return listenPort; }
    // A new empty database on the server and its URI.
    std::string freshDatabase();
    // Stops and starts the server on the same port and data (a lost server while serving).
    void stop();
    bool start();

    // The server of this test process, started on first use.
    static PostgresServer& shared();

private:
    bool runAsServerUser(const std::vector<std::string>& args, bool wait);

    std::filesystem::path dir;
    std::string bin;
    std::string why;
    uint16_t listenPort = 0;
    int pid = -1;
    int databases = 0;
    unsigned userId = 0, groupId = 0;
};

}  // namespace testing_service
