#pragma once
// The whole running service: storage in the data directory, the PK rooms with their sweep
// timer, the handlers and the HTTP server. Tests start one in-process on port 0.

#include <memory>
#include <string>

#include "service/Metrics.h"
#include "service/Settings.h"
#include "service/api/Api.h"
#include "service/http/HttpServer.h"
#include "service/rooms/Rooms.h"
#include "service/store/Store.h"

namespace svc {

class Service {
public:
    // No clock: the rooms keep real time.
    explicit Service(Settings settings, Rooms::Clock clock = {});
    ~Service();

    // Creates the data directory, opens the store and starts serving.
    bool start(std::string& error);
    uint16_t port() const { return server ? server->port() : 0; }
    uint16_t metricsPort() const { return server ? server->metricsPort() : 0; }
    void stop();
    void waitForSignal();

    Store& store() { return *storage; }
    Rooms& rooms() { return *roomManager; }

    static constexpr const char* kDatabaseFile = "snake-service.sqlite";
    static constexpr const char* kDefaultVersion = "v1.1";

private:
    Settings settings;
    Rooms::Clock clock;
    Metrics metrics;
    std::unique_ptr<Store> storage;
    std::unique_ptr<Rooms> roomManager;
    std::unique_ptr<Api> api;
    std::unique_ptr<HttpServer> server;
};

// Opens the store of a data directory (creating the directory), for the server and the
// operator commands alike.
std::unique_ptr<Store> openStore(const std::string& dataDir, std::string& error);
// The store the settings name: SQLite in the data directory, or the PostgreSQL server.
std::unique_ptr<Store> openStore(const Settings& settings, std::string& error);
// The rooms the settings name: in this process, or on the Redis server (none with error when it
// cannot be reached). No clock: real time.
std::unique_ptr<Rooms> openRooms(const Settings& settings, const Rooms::Clock& clock, std::string& error);

}  // namespace svc
