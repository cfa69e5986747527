#pragma once
// The HTTP/1.1 front: an acceptor and keep-alive sessions on a few I/O threads, and storage
// workers for what may wait (storage, uploads, archives). Requests go to the RequestHandler;
// the server applies size limits, time-outs, the connection limit and gzip. Boost.Asio and
// Beast stay inside its .cpp files: whoever starts a server sees only this.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svc {

class Metrics;
class RequestHandler;
struct Settings;

class HttpServer {
public:
    // settings and handler outlive the server; metrics, when given, counts every request, and
    // the metrics address (when set) serves them.
    static std::unique_ptr<HttpServer> create(const Settings& settings, RequestHandler& handler,
                                              Metrics* metrics = nullptr);
    virtual ~HttpServer() = default;

    // Binds and listens on the configured address (port 0: any free port) and starts the threads.
    virtual bool start(std::string& error) = 0;
    virtual uint16_t port() const = 0;
    virtual uint16_t metricsPort() const = 0;  // 0: not served
    // Stops accepting and serving; safe to call twice.
    virtual void stop() = 0;
    // Blocks until SIGINT or SIGTERM arrives, then stops.
    virtual void waitForSignal() = 0;
    // Runs task on an I/O thread once per interval, the first time one interval from now, for
    // as long as the server runs.
    virtual void every(std::chrono::steady_clock::duration interval, std::function<void()> task) = 0;

    // Connections open at most (the setting, or what the open-file limit leaves room for).
    virtual int connectionLimit() const = 0;
};

}  // namespace svc
