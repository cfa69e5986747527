#pragma once
// A raw loopback connection for sending the service bytes no well-behaved client would, with
// reads that end within a bound; Asio stays in its .cpp file.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace testing_service {

class RawConnection {
public:
    explicit RawConnection(uint16_t port);
    // True when a connection to the loopback port is refused: nothing listens there.
    static bool refused(uint16_t port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server no longer takes what is sent.
    bool send(const std::string& bytes);
    // Everything the server sends until it closes; timedOut when the bound passed first.
    std::string readToEnd(std::chrono::seconds bound = std::chrono::seconds(30));
    bool timedOut = false;

private:
    struct Socket;
    std::unique_ptr<Socket> socket;
};

}  // namespace testing_service
