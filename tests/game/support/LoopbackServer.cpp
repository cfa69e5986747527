// The test server: Boost.Beast, one accepting thread and one thread per keep-alive connection.

#include "game/support/LoopbackServer.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cctype>

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// Serves HTTP on a loopback port so that tests can talk to a real service. The constructor binds
// the port and starts the accepting thread, which gives each connection a thread of its own that
// answers requests until the client or the destructor ends it. mutex_ guards the recorded requests
// and the responder, which the test's thread also touches; socketsMutex guards the socket list the
// destructor walks to wake blocked readers.
struct LoopbackServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::mutex socketsMutex;
    std::vector<std::shared_ptr<tcp::socket>> sockets;
};

LoopbackServer::LoopbackServer(Responder responder) : impl_(new Impl), responder_(std::move(responder)) {
    // Binding to port 0 lets the system choose, so the real number is read back here for url().
    port_ = impl_->acceptor.local_endpoint().port();
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    // Wake the blocking accept with one last connection, then cut every open connection.
    try {
        asio::io_context io;
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    } catch (...) {
    }
    // After this join no further connection thread can start, so the socket list and connections_
    // are complete.
    thread_.join();
    {
        std::lock_guard<std::mutex> lock(impl_->socketsMutex);
        for (auto& socket : impl_->sockets) {
            boost::system::error_code ec;
            // The shutdown makes a blocked read return, which lets that connection's thread finish
            // and be joined below.
            socket->shutdown(tcp::socket::shutdown_both, ec);
        }
    }
    for (auto& connection : connections_) connection.join();
}

std::string LoopbackServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

void LoopbackServer::serve() {
    while (!stopping_) {
        auto socket = std::make_shared<tcp::socket>(impl_->io);
        boost::system::error_code ec;
        impl_->acceptor.accept(*socket, ec);
        // The destructor's wake-up connection ends here: stopping_ is already set, so it gets no
        // thread and the loop exits.
        if (ec || stopping_) continue;
        {
            std::lock_guard<std::mutex> lock(impl_->socketsMutex);
            impl_->sockets.push_back(socket);
        }
        connections_.emplace_back([this, socket] { serveConnection(socket); });
    }
}

void LoopbackServer::serveConnection(std::shared_ptr<void> handle) {
    tcp::socket& socket = *std::static_pointer_cast<tcp::socket>(handle);
    // Kept across requests because one read may already hold the first bytes of the next.
    boost::beast::flat_buffer buffer;
    boost::system::error_code ec;
    for (;;) {
        http::request<http::string_body> request;
        http::read(socket, buffer, request, ec);
        if (ec) break;
        RecordedRequest recorded;
        recorded.method = std::string(request.method_string());
        recorded.target = std::string(request.target());
        for (const auto& field : request) {
            std::string name(field.name_string());
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            recorded.headers[name] = std::string(field.value());
        }
        recorded.body = request.body();
        CannedReply reply;
        Responder responder;
        {
            // Recording before the reply goes out means that a client with its answer finds the
            // request counted. The responder is copied and then called outside the lock, so it may
            // itself call requests() or setResponder().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(recorded);
            responder = responder_;
        }
        if (responder) reply = responder(recorded);
        http::response<http::string_body> response(static_cast<http::status>(reply.status),
                                                   request.version());
        for (const auto& header : reply.headers) response.set(header.first, header.second);
        response.body() = reply.body;
        response.keep_alive(request.keep_alive());
        // Must follow the body, from which it derives the Content-Length header.
        response.prepare_payload();
        http::write(socket, response, ec);
        if (ec || !request.keep_alive()) break;
    }
    socket.shutdown(tcp::socket::shutdown_both, ec);
}
