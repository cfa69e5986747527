#pragma once
// One client connection: reads a request head, answers "Expect: 100-continue", reads the body
// within the path's limit, hands it to the Api and writes the reply; repeats while kept alive.

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Settings.h"
#include "service/api/Api.h"
#include "service/http/Reply.h"

namespace svc {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, const Settings& settings, Api& api);
    void run();

private:
    void readHeader();
    void parse();
    // Checks path, method and size once the head is in; false when it answered or waits.
    bool onHeader();
    void onBody();
    // Refuses the request and closes the connection after the reply.
    void fail(boost::beast::http::status status);
    // Writes reply (head and body in one gathered write, gzipped when it is worth it and the
    // client takes it); then reads the next request, or closes when not kept alive.
    void send(Reply reply, unsigned version, bool keepAlive, std::string_view acceptEncoding);
    void flush();
    void consume(size_t sent);
    // A connection that began no request for a whole idle period is closed.
    void watchIdle();
    void close();
    void drainAndClose();
    void drain(std::shared_ptr<std::array<char, 4096>> scratch);

    boost::asio::ip::tcp::socket stream;
    boost::asio::steady_timer idleTimer;
    bool active = true;
    boost::beast::flat_buffer buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser;
    // The reply being written: its head text, the reply that owns the body, what is left to send.
    std::string replyHead;
    Reply pending;
    bool keepAlive = true;
    std::vector<boost::asio::const_buffer> out;
    const Settings& settings;
    Api& api;
};

}  // namespace svc
