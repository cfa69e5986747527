/*
 * Runs an asynchronous HTTP server: a set of threads shares one I/O context that drives the
 * listeners, the repeating timers and the signal wait, while a separate worker pool is handed to
 * the session hosts. start binds the ports before it creates an I/O thread, so a failed bind
 * leaves none behind. stop halts the context, joins its threads and then waits for the workers;
 * waitForSignal blocks its caller until the context has stopped.
 */
#include "service/http/HttpServer.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <list>
#include <thread>
#include <vector>

#include "service/Log.h"
#include "service/OpenFiles.h"
#include "service/Settings.h"
#include "service/http/Session.h"

namespace svc {

namespace asio = boost::asio;

namespace {

// Descriptors kept free of connections: the database and its journal, the log, accepts in flight.
constexpr long long kReservedFiles = 64;

class AsioHttpServer final : public HttpServer {
public:
    AsioHttpServer(const Settings& settings, RequestHandler& handler, Metrics* metrics);
    ~AsioHttpServer() override;

    bool start(std::string& error) override;
    uint16_t port() const override { return boundPort; }
    uint16_t metricsPort() const override { return boundMetricsPort; }
    void stop() override;
    void waitForSignal() override;
    void every(std::chrono::steady_clock::duration interval, std::function<void()> task) override;
    int connectionLimit() const override { return maxConnections; }

private:
    void repeat(asio::steady_timer& timer, std::chrono::steady_clock::duration interval,
                std::shared_ptr<std::function<void()>> task);

    // Held by reference, so the settings must outlive the server.
    const Settings& settings;
    // Declared before the I/O context: sessions still queued in it when it goes count themselves
    // out of the host.
    asio::thread_pool workers;
    SessionHost host;
    SessionHost metricsHost;
    // stop runs again from the destructor; this keeps the pool from being joined twice.
    bool workersJoined = false;
    int maxConnections = 0;
    // The listeners and timers below are built on this context, so it is declared before them and
    // outlives them.
    asio::io_context io;
    Listener listener;
    // The operator's scraper: a connection or two, never many, so no limit.
    Listener metricsListener;
    std::list<asio::steady_timer> repeatTimers;  // of every(); a list, so none moves
    uint16_t boundMetricsPort = 0;
    std::vector<std::thread> threads;
    uint16_t boundPort = 0;
};

}  // namespace

std::unique_ptr<HttpServer> HttpServer::create(const Settings& settings, RequestHandler& handler,
                                               Metrics* metrics) {
    return std::make_unique<AsioHttpServer>(settings, handler, metrics);
}

AsioHttpServer::AsioHttpServer(const Settings& settings, RequestHandler& handler, Metrics* metrics)
    : settings(settings),
      workers(size_t(settings.storageThreads)),
      host{settings, handler, workers},
      metricsHost{settings, handler, workers},
      io(settings.threads),
      listener(io, host, ""),
      metricsListener(io, metricsHost, " on the metrics address") {
    host.metrics = metricsHost.metrics = metrics;
    metricsHost.metricsOnly = true;
}

AsioHttpServer::~AsioHttpServer() {
    stop();
}

bool AsioHttpServer::start(std::string& error) {
    if (!listener.listen(settings.host, settings.port, error)) return false;
    boundPort = listener.port();
    if (!settings.metricsHost.empty() && host.metrics) {
        if (!metricsListener.listen(settings.metricsHost, settings.metricsPort, error)) return false;
        boundMetricsPort = metricsListener.port();
        metricsListener.accept(0);
    }
    long long files = raiseOpenFileLimit();
    // With a limit of 1024 files, 960 are left for connections; a limit of 64 or less still gives
    // 1. A positive max_connections is used as it is, even above that room, with only a warning.
    long long room = std::max(1LL, files - kReservedFiles);
    maxConnections = settings.maxConnections > 0 ? settings.maxConnections : int(std::min(room, 1LL << 30));
    logLine("open-file limit %lld; at most %d connections", files, maxConnections);
    if (maxConnections > room)
        logWarn("max_connections %d is more than the open-file limit leaves room for (%lld)", maxConnections,
                room);
    listener.accept(maxConnections);
    for (int i = 0; i < settings.threads; ++i) threads.emplace_back([this] { io.run(); });
    return true;
}

// Must not be called from one of the I/O threads, as a thread cannot join itself.
void AsioHttpServer::stop() {
    io.stop();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    threads.clear();
    // What the workers still hold finishes; its replies land in the stopped context and go.
    if (!workersJoined) {
        workers.join();
        workersJoined = true;
    }
}

// Meant to be called before start, as Service does: the timer list has no lock against the I/O
// threads.
void AsioHttpServer::every(std::chrono::steady_clock::duration interval, std::function<void()> task) {
    repeat(repeatTimers.emplace_back(io), interval, std::make_shared<std::function<void()>>(std::move(task)));
}

void AsioHttpServer::repeat(asio::steady_timer& timer, std::chrono::steady_clock::duration interval,
                            std::shared_ptr<std::function<void()>> task) {
    // The timer fires once, so each run arms the next after the task returns: runs of one task
    // never overlap, and a 200 ms task on a 1 s interval starts about every 1.2 s. The handler's
    // copy of the shared pointer keeps the task alive between runs.
    timer.expires_after(interval);
    timer.async_wait([this, &timer, interval, task](const boost::system::error_code& ec) {
        if (ec) return;
        (*task)();
        repeat(timer, interval, task);
    });
}

void AsioHttpServer::waitForSignal() {
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // The handler runs on an I/O thread, so it only stops the context and leaves the joining to
    // the caller's thread below. The workers are not joined here; that waits for stop.
    signals.async_wait([this](const boost::system::error_code&, int number) {
        logLine("signal %d: stopping", number);
        io.stop();
    });
    for (auto& t : threads)
        if (t.joinable()) t.join();
    threads.clear();
}

}  // namespace svc
