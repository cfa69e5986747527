#include "service/http/HttpServer.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "service/Log.h"
#include "service/http/Session.h"

namespace svc {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

HttpServer::HttpServer(const Settings& settings, Api& api)
    : settings(settings), api(api), io(settings.threads), acceptor(asio::make_strand(io)), retryTimer(io) {}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::start(std::string& error) {
    boost::system::error_code ec;
    auto address = asio::ip::make_address(settings.host, ec);
    if (ec) {
        error = "bad listen address " + settings.host + ": " + ec.message();
        return false;
    }
    tcp::endpoint endpoint(address, settings.port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error =
            "cannot listen on " + settings.host + ":" + std::to_string(settings.port) + ": " + ec.message();
        return false;
    }
    boundPort = acceptor.local_endpoint().port();
    accept();
    for (int i = 0; i < settings.threads; ++i) threads.emplace_back([this] { io.run(); });
    return true;
}

void HttpServer::accept() {
    // A session's idle timer and its reads must not run at once: a strand per connection, needless
    // (and not free) when one thread runs everything.
    asio::any_io_executor executor = settings.threads > 1 ? asio::any_io_executor(asio::make_strand(io))
                                                          : asio::any_io_executor(io.get_executor());
    acceptor.async_accept(executor, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            std::make_shared<Session>(std::move(socket), settings, api)->run();
            return accept();
        }
        // Out of file descriptors, most likely: retrying at once would spin; sessions that end
        // meanwhile free some.
        logLine("accept failed: %s; retrying in 100 ms", ec.message().c_str());
        retryTimer.expires_after(std::chrono::milliseconds(100));
        retryTimer.async_wait([this](boost::system::error_code waitError) {
            if (!waitError) accept();
        });
    });
}

void HttpServer::stop() {
    io.stop();
    for (auto& t : threads)
        if (t.joinable()) t.join();
    threads.clear();
}

void HttpServer::waitForSignal() {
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
