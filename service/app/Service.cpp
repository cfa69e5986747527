/*
 * Builds the service from the bottom up: the settings are checked, the store is opened, then the
 * rooms, and the handlers and the HTTP server go on top of both. A step that fails makes start
 * return false before the next one runs, and the message goes back through error. Stopping goes
 * through the server alone, which joins its threads; the store and the rooms stay until the
 * Service is destroyed.
 */
#include "service/app/Service.h"

#include <filesystem>

#include "service/BoundPort.h"
#include "service/Log.h"
#include "service/rooms/RedisRooms.h"
#include "service/rooms/RoomManager.h"
#include "service/store/PostgresStore.h"
#include "service/store/SqliteStore.h"

namespace svc {

std::unique_ptr<Store> openStore(const std::string& dataDir, std::string& error) {
    std::error_code ec;
    // A directory that already exists is no error here, so a restart on the same data passes.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create data directory " + dataDir + ": " + ec.message();
        return nullptr;
    }
    std::string path = (std::filesystem::path(dataDir) / Service::kDatabaseFile).string();
    auto store = SqliteStore::open(path, Service::kDefaultVersion);
    if (!store) error = "cannot open storage " + path;
    return store;
}

std::unique_ptr<Store> openStore(const Settings& settings, std::string& error) {
    if (settings.storeUri.empty()) return openStore(settings.dataDir, error);
    return PostgresStore::open(settings.storeUri, settings.storeConnections, Service::kDefaultVersion, error);
}

std::unique_ptr<Rooms> openRooms(const Settings& settings, const Rooms::Clock& clock, std::string& error) {
    const std::chrono::seconds timeout(settings.roomTimeoutSeconds);
    // The in-process rooms get the steady clock when none was given; the Redis rooms receive the
    // clock as it came, empty or not.
    if (settings.roomsUri.empty())
        return std::make_unique<RoomManager>(settings.roomSize, timeout,
                                             clock ? clock : Rooms::Clock(std::chrono::steady_clock::now));
    // A connection for each thread that relays, and for the sweep and the health check.
    return RedisRooms::open(settings.roomsUri, size_t(settings.threads) + 2, settings.roomSize, timeout, clock,
                            error);
}

Service::Service(Settings settings, Rooms::Clock clock)
    : settings(std::move(settings)), clock(std::move(clock)) {
    // The parameter has the member's name and is moved from by now, so this-> is needed to reach
    // the live settings.
    if (this->settings.dataDir.empty()) this->settings.dataDir = Settings::defaultDataDir();
}

Service::~Service() {
    stop();
}

bool Service::start(std::string& error) {
    if (auto why = settings.validate(); !why.empty()) {
        error = why;
        return false;
    }
    storage = openStore(settings, error);
    if (!storage) return false;
    roomManager = openRooms(settings, clock, error);
    if (!roomManager) return false;
    Context context{*storage, *roomManager, settings};
    context.metrics = &metrics;
    api = std::make_unique<Api>(context);
    server = HttpServer::create(settings, *api, &metrics);
    // Rooms of players who all fell silent are reclaimed even when nobody posts to them.
    server->every(std::chrono::seconds(1), [this] { roomManager->sweep(); });
    if (!server->start(error)) return false;
    logLine("serving: %s (%s)", settings.describe().c_str(), boundPortText(server->port()).c_str());
    if (server->metricsPort() != 0)
        logLine("metrics on %s:%u", settings.metricsHost.c_str(), unsigned(server->metricsPort()));
    return true;
}

void Service::stop() {
    // The server is null when start was never called or gave up before creating it.
    if (server) server->stop();
}

void Service::waitForSignal() {
    if (server) server->waitForSignal();
}

}  // namespace svc
