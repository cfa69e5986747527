/*
 * Accepts connections on one thread and gives each its own thread, which reads requests and writes
 * the handler's replies in turn. The mutex guards the socket and thread lists and orders stopping
 * against accepting. Shutdown sets the flag, breaks blocked reads, wakes the accept call and then
 * joins the threads.
 */
#include "engine/support/LoopbackHttpServer.h"

#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>

namespace testsupport {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

LoopbackHttpServer::LoopbackHttpServer(Handler handler)
    : handler_(std::move(handler)), acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    // Binding to port 0 lets the system choose, so the real number is read back before the thread
    // starts.
    port_ = acceptor_.local_endpoint().port();
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock: a new connection is either already listed and shut down below, or
        // acceptLoop sees the flag and drops it.
        stopping_ = true;
        // Blocked reads return once their sockets are shut down underneath them.
        for (auto& s : sockets_) ::shutdown(s->native_handle(), SHUT_RDWR);
    }
    changed_.notify_all();
    // A connection of our own wakes the blocking accept.
    try {
        asio::io_context io;
        tcp::socket wake(io);
        wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    } catch (...) {
    }
    // Joined first because this thread adds to threads_; afterwards the list no longer changes.
    acceptThread_.join();
    for (auto& t : threads_) t.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackHttpServer::waitUntil(const std::function<bool()>& ready, std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // ready() runs with mutex_ held, so it must not call notify() or waitUntil().
    changed_.wait_for(lock, limit, [&] { return stopping_ || ready(); });
    return ready();
}

// Taking the mutex briefly keeps a wake-up from falling between a waiter's check of ready() and
// its sleep.
void LoopbackHttpServer::notify() {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        auto socket = std::make_shared<tcp::socket>(io_);
        boost::system::error_code ec;
        acceptor_.accept(*socket, ec);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        if (ec) continue;
        ++connections_;
        sockets_.push_back(socket);
        threads_.emplace_back([this, socket] { serve(socket); });
    }
}

void LoopbackHttpServer::serve(std::shared_ptr<tcp::socket> socket) {
    // Lives across requests because a read may already take in bytes of the next one.
    boost::beast::flat_buffer buffer;
    for (;;) {
        Request request;
        boost::system::error_code ec;
        http::read(*socket, buffer, request, ec);
        if (ec || stopping_) return;
        Response response(http::status::ok, request.version());
        response.keep_alive(request.keep_alive());
        handler_(request, response);
        if (stopping_) return;
        // Sets the length header from the body the handler left, so it has to follow the handler.
        response.prepare_payload();
        http::write(*socket, response, ec);
        if (ec || !response.keep_alive()) return;
    }
}

}  // namespace testsupport
