#include "service/http/HttpServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <list>
#include <thread>
#include <vector>

#include "service/Log.h"
#include "service/LogThrottle.h"
#include "service/OpenFiles.h"
#include "service/Settings.h"
#include "service/http/HttpDate.h"
#include "service/http/Session.h"

namespace svc {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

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
    void accept();
    bool listen(tcp::acceptor& on, const std::string& host, uint16_t port, std::string& error);
    void acceptMetrics();
    // Answers a connection beyond the limit 503 at once and closes it.
    void refuse(tcp::socket socket, const char* why);
    // Out of descriptors, the connection waiting first is refused with the one kept spare, so
    // clients beyond the limit hear "busy" at once instead of hanging in the backlog. False when
    // none was waiting (or no spare is kept).
    bool refuseWithSpare();
    void repeat(asio::steady_timer& timer, std::chrono::steady_clock::duration interval,
                std::shared_ptr<std::function<void()>> task);

    const Settings& settings;
    // Declared before the I/O context: sessions still queued in it when it goes count themselves
    // out of the host.
    asio::thread_pool workers;
    SessionHost host;
    bool workersJoined = false;
    int maxConnections = 0;
    int spareFile = -1;  // a descriptor held back for refusing when all others are taken
    LogThrottle acceptFailures{std::chrono::seconds(10)};
    LogThrottle refusals{std::chrono::seconds(10)};
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
    SessionHost metricsHost;
    tcp::acceptor metricsAcceptor;
    asio::steady_timer metricsRetryTimer;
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
      io(settings.threads),
      acceptor(asio::make_strand(io)),
      retryTimer(io),
      metricsHost{settings, handler, workers},
      metricsAcceptor(asio::make_strand(io)),
      metricsRetryTimer(io) {
    host.metrics = metricsHost.metrics = metrics;
    metricsHost.metricsOnly = true;
}

AsioHttpServer::~AsioHttpServer() {
    stop();
    if (spareFile >= 0) ::close(spareFile);
}

bool AsioHttpServer::listen(tcp::acceptor& on, const std::string& hostName, uint16_t port,
                            std::string& error) {
    boost::system::error_code ec;
    auto address = asio::ip::make_address(hostName, ec);
    if (ec) {
        error = "bad listen address " + hostName + ": " + ec.message();
        return false;
    }
    tcp::endpoint endpoint(address, port);
    on.open(endpoint.protocol(), ec);
    if (!ec) on.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) on.bind(endpoint, ec);
    if (!ec) on.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + hostName + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    return true;
}

bool AsioHttpServer::start(std::string& error) {
    if (!listen(acceptor, settings.host, settings.port, error)) return false;
    boundPort = acceptor.local_endpoint().port();
    if (!settings.metricsHost.empty() && host.metrics) {
        if (!listen(metricsAcceptor, settings.metricsHost, settings.metricsPort, error)) return false;
        boundMetricsPort = metricsAcceptor.local_endpoint().port();
        acceptMetrics();
    }
    long long files = raiseOpenFileLimit();
    long long room = std::max(1LL, files - kReservedFiles);
    maxConnections = settings.maxConnections > 0 ? settings.maxConnections : int(std::min(room, 1LL << 30));
    logLine("open-file limit %lld; at most %d connections", files, maxConnections);
    if (maxConnections > room)
        logWarn("max_connections %d is more than the open-file limit leaves room for (%lld)", maxConnections,
                room);
    spareFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    accept();
    for (int i = 0; i < settings.threads; ++i) threads.emplace_back([this] { io.run(); });
    return true;
}

void AsioHttpServer::accept() {
    // A session's idle timer and its reads must not run at once: a strand per connection, needless
    // (and not free) when one thread runs everything.
    asio::any_io_executor executor = settings.threads > 1 ? asio::any_io_executor(asio::make_strand(io))
                                                          : asio::any_io_executor(io.get_executor());
    acceptor.async_accept(executor, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            if (host.open.load() >= maxConnections)
                refuse(std::move(socket), "the most connections allowed are open");
            else
                std::make_shared<Session>(std::move(socket), host)->run();
            return accept();
        }
        // Out of file descriptors, most likely: retrying at once would spin; sessions that end
        // meanwhile free some. Logged once per interval, not per retry.
        long long heldBack = 0;
        if (acceptFailures.due(heldBack))
            logError("accept failed: %s (%lld more failures since the last line)", ec.message().c_str(),
                    heldBack);
        if ((ec == asio::error::no_descriptors || ec.value() == ENFILE) && refuseWithSpare()) return accept();
        retryTimer.expires_after(std::chrono::milliseconds(100));
        retryTimer.async_wait([this](boost::system::error_code waitError) {
            if (!waitError) accept();
        });
    });
}

// The operator's scraper: a connection or two, never many; a failed accept is retried shortly.
void AsioHttpServer::acceptMetrics() {
    metricsAcceptor.async_accept(asio::make_strand(io), [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            std::make_shared<Session>(std::move(socket), metricsHost)->run();
            return acceptMetrics();
        }
        metricsRetryTimer.expires_after(std::chrono::milliseconds(100));
        metricsRetryTimer.async_wait([this](boost::system::error_code waitError) {
            if (!waitError) acceptMetrics();
        });
    });
}

// A client beyond the limit hears at once that the service is busy, rather than waiting on a
// connection nobody reads; the write is one non-blocking try, and closing frees the descriptor.
void AsioHttpServer::refuse(tcp::socket socket, const char* why) {
    long long heldBack = 0;
    if (refusals.due(heldBack))
        logWarn("connection refused: %s (%d allowed; %lld more refused since the last line)", why,
                maxConnections, heldBack);
    std::string reply = "HTTP/1.1 503 Service Unavailable\r\nDate: ";
    reply += httpDateNow();
    reply +=
        "\r\nServer: snake-service\r\nContent-Type: text/plain; charset=utf-8\r\nRetry-After: 1\r\n"
        "Content-Length: 2\r\nConnection: close\r\n\r\n-1";
    boost::system::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(reply), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

bool AsioHttpServer::refuseWithSpare() {
    if (spareFile < 0) return false;
    ::close(spareFile);
    int waiting = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (waiting >= 0) {
        tcp::socket socket(io);
        boost::system::error_code ec;
        socket.assign(acceptor.local_endpoint().protocol(), waiting, ec);
        if (ec)
            ::close(waiting);
        else
            refuse(std::move(socket), "out of file descriptors");
    }
    spareFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return waiting >= 0;
}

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

void AsioHttpServer::every(std::chrono::steady_clock::duration interval, std::function<void()> task) {
    repeat(repeatTimers.emplace_back(io), interval, std::make_shared<std::function<void()>>(std::move(task)));
}

void AsioHttpServer::repeat(asio::steady_timer& timer, std::chrono::steady_clock::duration interval,
                            std::shared_ptr<std::function<void()>> task) {
    timer.expires_after(interval);
    timer.async_wait([this, &timer, interval, task](const boost::system::error_code& ec) {
        if (ec) return;
        (*task)();
        repeat(timer, interval, task);
    });
}

void AsioHttpServer::waitForSignal() {
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([this](const boost::system::error_code&, int number) {
        logLine("signal %d: stopping", number);
        io.stop();
    });
    for (auto& t : threads)
        if (t.joinable()) t.join();
    threads.clear();
}

}  // namespace svc
