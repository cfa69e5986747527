#pragma once
// The HTTP/1.1 front: an acceptor and keep-alive sessions on a few I/O threads (Boost.Beast on
// Boost.Asio). Requests go to the Api; the server applies size limits and gzip.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/Settings.h"
#include "service/api/Api.h"

namespace svc {

class HttpServer {
public:
    HttpServer(const Settings& settings, Api& api);
    ~HttpServer();

    // Binds and listens on the configured address (port 0: any free port) and starts the threads.
    bool start(std::string& error);
    uint16_t port() const { return boundPort; }
    // Stops accepting and serving; safe to call twice.
    void stop();
    // Blocks until SIGINT or SIGTERM arrives, then stops.
    void waitForSignal();

    boost::asio::io_context& context() { return io; }

private:
    void accept();

    const Settings& settings;
    Api& api;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer retryTimer;
    std::vector<std::thread> threads;
    uint16_t boundPort = 0;
};

}  // namespace svc
