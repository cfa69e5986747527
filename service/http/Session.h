#pragma once
// One client connection: reads a request head, answers "Expect: 100-continue", reads the body
// within the path's limit, hands it to the request handler and writes the reply; repeats while
// kept alive. Requests for storage, uploads and archives are answered on a storage worker, never
// on the I/O threads that relay PK states. Only the server's own .cpp files include this.

#include <array>
#include <atomic>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Metrics.h"
#include "service/Settings.h"
#include "service/http/Reply.h"
#include "service/http/RequestHandler.h"

namespace svc {

// What the sessions of one server share.
struct SessionHost {
    const Settings& settings;
    RequestHandler& handler;
    boost::asio::thread_pool& workers;  // storage, uploads, archives
    std::atomic<int> open{0};           // sessions alive
    Metrics* metrics = nullptr;         // counts every request answered; none: not counted
    bool metricsOnly = false;           // the metrics address: GET /metrics and nothing else
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, SessionHost& host);
    ~Session();
    void run();

private:
    void readHeader();
    void parse();
    // Checks path, method and size once the head is in; false when it answered or waits.
    bool onHeader();
    void onBody();
    // Reads more of the request, within its limits and its head's time-out.
    void readMore();
    // Refuses the request and closes the connection after the reply.
    void fail(boost::beast::http::status status, std::string_view allow = "POST");
    // Where the head names what this listener serves, the request's body limit; else none,
    // and the request was refused.
    std::optional<size_t> route(std::string_view path, boost::beast::http::verb method);
    // Writes reply (head and body in one gathered write); then reads the next request, or closes
    // when not kept alive.
    void send(Reply reply, unsigned version, bool keepAlive);
    void flush();
    void consume(size_t sent);
    // A connection that began no request for a whole idle period is closed.
    void watchIdle();
    // A request head that began must be complete within the header time-out.
    void watchHeader();
    void stopWatchingHeader();
    void close();
    void drainAndClose();
    void drain(std::shared_ptr<std::array<char, 4096>> scratch);

    boost::asio::ip::tcp::socket stream;
    boost::asio::steady_timer idleTimer;
    boost::asio::steady_timer headerTimer;
    bool headerWatched = false;
    unsigned headerRound = 0;  // tells a stale expiry from the current one
    bool firstRequest = true;
    bool active = true;
    boost::beast::flat_buffer buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser;
    size_t requestBytes = 0;  // of the request being read, taken by the parser so far
    size_t bodyLimit = 0;     // of the request being read, once its head is in
    bool headOnly = false;    // a HEAD request: the reply goes without its body
    Metrics::Method method = Metrics::Method::OTHER;
    std::optional<std::chrono::steady_clock::time_point> headDone;  // of the request being answered
    // The reply being written: its head text, the reply that owns the body, what is left to send.
    std::string replyHead;
    Reply pending;
    bool keepAlive = true;
    std::vector<boost::asio::const_buffer> out;
    SessionHost& host;
    const Settings& settings;
};

}  // namespace svc
