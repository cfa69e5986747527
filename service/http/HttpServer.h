#pragma once
// The HTTP/1.1 front: an acceptor and keep-alive sessions on a few I/O threads (Boost.Beast on
// Boost.Asio), and storage workers for what may wait (storage, uploads, archives). Requests go
// to the Api; the server applies size limits, time-outs, the connection limit and gzip.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/LogThrottle.h"
#include "service/Settings.h"
#include "service/api/Api.h"
#include "service/http/Session.h"

namespace svc {

class HttpServer {
public:
    // metrics, when given, counts every request; the metrics address (when set) serves them.
    HttpServer(const Settings& settings, Api& api, Metrics* metrics = nullptr);
    ~HttpServer();

    // Binds and listens on the configured address (port 0: any free port) and starts the threads.
    bool start(std::string& error);
    uint16_t port() const { return boundPort; }
    uint16_t metricsPort() const { return boundMetricsPort; }  // 0: not served
    // Stops accepting and serving; safe to call twice.
    void stop();
    // Blocks until SIGINT or SIGTERM arrives, then stops.
    void waitForSignal();

    boost::asio::io_context& context() { return io; }

    // Connections open at most (the setting, or what the open-file limit leaves room for).
    int connectionLimit() const { return maxConnections; }

private:
    void accept();
    bool listen(boost::asio::ip::tcp::acceptor& on, const std::string& host, uint16_t port, std::string& error);
    void acceptMetrics();
    // Answers a connection beyond the limit 503 at once and closes it.
    void refuse(boost::asio::ip::tcp::socket socket, const char* why);
    // Out of descriptors, the connection waiting first is refused with the one kept spare, so
    // clients beyond the limit hear "busy" at once instead of hanging in the backlog. False when
    // none was waiting (or no spare is kept).
    bool refuseWithSpare();

    const Settings& settings;
    // Declared before the I/O context: sessions still queued in it when it goes count themselves
    // out of the host.
    boost::asio::thread_pool workers;
    SessionHost host;
    bool workersJoined = false;
    int maxConnections = 0;
    int spareFile = -1;  // a descriptor held back for refusing when all others are taken
    LogThrottle acceptFailures{std::chrono::seconds(10)};
    LogThrottle refusals{std::chrono::seconds(10)};
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer retryTimer;
    SessionHost metricsHost;
    boost::asio::ip::tcp::acceptor metricsAcceptor;
    boost::asio::steady_timer metricsRetryTimer;
    uint16_t boundMetricsPort = 0;
    std::vector<std::thread> threads;
    uint16_t boundPort = 0;
};

}  // namespace svc
