#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1, port chosen by the system, one thread
// per connection, keep-alive honoured, every request answered by the test's handler.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;
    using Handler = std::function<void(const Request&, Response&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();

    unsigned short port() const { return port_; }
    std::string url(const std::string& path) const;
    // Connections accepted so far.
    int connectionCount() const { return connections_; }

    // For handlers that hold their reply back: waits until ready() holds, the server stops, or
    // the limit passes; returns ready(). notify() wakes waiters after shared state changed.
    bool waitUntil(const std::function<bool()>& ready, std::chrono::seconds limit);
    void notify();

private:
    void acceptLoop();
    void serve(std::shared_ptr<boost::asio::ip::tcp::socket> socket);

    Handler handler_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

}  // namespace testsupport
