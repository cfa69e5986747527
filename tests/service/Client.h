#pragma once
// A small keep-alive HTTP/1.1 client for the service under test; Beast stays in its .cpp file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_service {

struct HttpReply {
    int status = 0;  // 0: no reply came
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;  // name and value, as received
    // The value of the first field of that name (in any case); empty when there is none.
    std::string header(std::string_view name) const;
};

// One keep-alive connection; reconnects when the server closed the previous one.
class Client {
public:
    explicit Client(uint16_t port);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    HttpReply post(const std::string& path, const std::string& body, const std::string& contentType = "",
                   const std::string& acceptEncoding = "");
    // method as on the request line: "GET", "HEAD", "POST", "DELETE"...
    HttpReply send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& contentType, const std::string& acceptEncoding);
    HttpReply form(const std::string& body);
    // A request without a body (GET, HEAD, ...).
    HttpReply ask(const std::string& method, const std::string& path) {
        return send(method, path, "", "", "");
    }

private:
    struct Connection;

    uint16_t port;
    std::unique_ptr<Connection> connection;
};

}  // namespace testing_service
