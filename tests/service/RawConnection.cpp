/*
 * Wraps a loopback TCP socket so that reading can be given a time limit. Connecting and sending
 * block on the socket itself; only readToEnd runs the io_context, which drives a chain of
 * asynchronous reads.
 */
#include "RawConnection.h"

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

namespace testing_service {

namespace asio = boost::asio;

struct RawConnection::Socket {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    std::array<char, 4096> chunk{};

    void readSome(std::string& all, bool& closed) {
        // The handler keeps references to the caller's locals, so the chain must have ended before
        // they go out of scope. Any error ends it, end of stream included.
        socket.async_read_some(asio::buffer(chunk),
                               [this, &all, &closed](boost::system::error_code ec, size_t n) {
                                   all.append(chunk.data(), n);
                                   if (ec) {
                                       closed = true;
                                       return;
                                   }
                                   readSome(all, closed);
                               });
    }
};

RawConnection::RawConnection(uint16_t port) : socket(std::make_unique<Socket>()) {
    socket->socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

RawConnection::~RawConnection() = default;

bool RawConnection::refused(uint16_t port) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    boost::system::error_code error;
    socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    return error == asio::error::connection_refused;
}

bool RawConnection::send(const std::string& bytes) {
    boost::system::error_code ec;
    asio::write(socket->socket, asio::buffer(bytes), ec);
    return !ec;
}

std::string RawConnection::readToEnd(std::chrono::seconds bound) {
    std::string all;
    bool closed = false;
    auto& s = *socket;
    s.readSome(all, closed);
    // A context that ran out of work stays stopped, and run_for would return at once without this.
    s.io.restart();
    s.io.run_for(bound);
    if (!closed) {
        timedOut = true;
        // Closing completes the pending read with an error, and the run below lets its handler
        // finish while all and closed still exist.
        s.socket.close();
        s.io.restart();
        s.io.run();  // the cancelled read
    }
    return all;
}

}  // namespace testing_service
