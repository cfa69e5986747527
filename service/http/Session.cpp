#include "service/http/Session.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "service/Log.h"
#include "service/LogThrottle.h"
#include "service/Metrics.h"
#include "service/Settings.h"
#include "service/http/Gzip.h"
#include "service/http/HttpDate.h"
#include "service/http/Reply.h"
#include "service/http/RequestHandler.h"

namespace svc {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kHeaderLimitBytes = 16 * 1024;

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, SessionHost& host);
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
    void fail(http::status status, std::string_view allow = "POST");
    // Where the head names what this listener serves, the request's body limit; else none,
    // and the request was refused.
    std::optional<size_t> route(std::string_view path, http::verb method);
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

    tcp::socket stream;
    asio::steady_timer idleTimer;
    asio::steady_timer headerTimer;
    bool headerWatched = false;
    unsigned headerRound = 0;  // tells a stale expiry from the current one
    bool firstRequest = true;
    bool active = true;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    size_t requestBytes = 0;  // of the request being read, taken by the parser so far
    size_t bodyLimit = 0;     // of the request being read, once its head is in
    bool headOnly = false;    // a HEAD request: the reply goes without its body
    Metrics::Method method = Metrics::Method::OTHER;
    std::optional<std::chrono::steady_clock::time_point> headDone;  // of the request being answered
    // The reply being written: its head text, the reply that owns the body, what is left to send.
    std::string replyHead;
    Reply pending;
    bool keepAlive = true;
    std::vector<asio::const_buffer> out;
    SessionHost& host;
    const Settings& settings;
};

}  // namespace

Session::Session(boost::asio::ip::tcp::socket socket, SessionHost& host)
    : stream(std::move(socket)),
      idleTimer(stream.get_executor()),
      headerTimer(stream.get_executor()),
      host(host),
      settings(host.settings) {
    ++host.open;
    // Room for a whole state message, so one read takes in a request.
    buffer.reserve(16 * 1024);
}

Session::~Session() {
    --host.open;
}

void Session::run() {
    beast::error_code ignored;
    stream.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    stream.non_blocking(true, ignored);  // replies are written at once (flush)
    watchIdle();
    readHeader();
}

// One timer per connection rather than one per read: re-arming a timer for every request of
// every player costs more than the rest of a state relay.
void Session::watchIdle() {
    idleTimer.expires_after(std::chrono::seconds(settings.idleTimeoutSeconds));
    idleTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec) return;
        if (!self->active) return self->close();
        self->active = false;
        self->watchIdle();
    });
}

// Closing a socket with unread input resets the connection, and the client may then lose the
// reply it was sent (a 413 for a body not read). So: send FIN, read and drop whatever still
// comes until the client closes; the idle timer ends a client that never does.
void Session::drainAndClose() {
    beast::error_code ignored;
    stream.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    drain(std::make_shared<std::array<char, 4096>>());
}

void Session::drain(std::shared_ptr<std::array<char, 4096>> scratch) {
    stream.async_read_some(boost::asio::buffer(*scratch),
                           [self = shared_from_this(), scratch](beast::error_code ec, size_t) {
                               if (ec) return self->close();
                               self->drain(scratch);
                           });
}

// Armed only while a head is incomplete at the end of a read: a relay's request arrives whole,
// and costs no timer.
void Session::watchHeader() {
    headerWatched = true;
    unsigned round = ++headerRound;
    headerTimer.expires_after(std::chrono::seconds(settings.headerTimeoutSeconds));
    headerTimer.async_wait([self = shared_from_this(), round](beast::error_code ec) {
        if (ec || !self->headerWatched || round != self->headerRound) return;
        self->close();
    });
}

void Session::stopWatchingHeader() {
    if (!headerWatched) return;
    headerWatched = false;
    headerTimer.cancel();
}

void Session::close() {
    beast::error_code ignored;
    idleTimer.cancel();
    headerWatched = false;
    headerTimer.cancel();
    stream.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    stream.close(ignored);
}

void Session::readHeader() {
    parser.emplace();
    parser->header_limit(kHeaderLimitBytes);
    parser->body_limit(boost::none);  // the path decides the limit once the head is read
    requestBytes = 0;
    bodyLimit = 0;
    headOnly = false;
    parse();
}

// Feeds the parser what the buffer holds and reads only when it needs more: one receive per
// request, without the layers of Beast's composed reads (they cost about as much as the state
// check of a relay).
void Session::parse() {
    for (;;) {
        bool headerWasDone = parser->is_header_done();
        size_t used = 0;
        beast::error_code ec;
        if (buffer.size() > 0) {
            used = parser->put(buffer.data(), ec);
            buffer.consume(used);
            requestBytes += used;
        }
        if (ec == http::error::body_limit) return fail(http::status::payload_too_large);
        if (ec && ec != http::error::need_more) return fail(http::status::bad_request);
        if (!headerWasDone && parser->is_header_done()) {
            stopWatchingHeader();
            firstRequest = false;
            if (!onHeader()) return;
            continue;
        }
        if (parser->is_done()) return onBody();
        if (used == 0 || buffer.size() == 0) break;
    }
    readMore();
}

void Session::readMore() {
    // What is buffered now is all of this request that the parser could not take yet. A request
    // holds at most its head and its body: chunk-size lines, extensions and trailers are not
    // body and count against the same allowance, else they would be buffered without end.
    bool headerDone = parser->is_header_done();
    if (requestBytes + buffer.size() > kHeaderLimitBytes + bodyLimit)
        return fail(headerDone ? http::status::payload_too_large : http::status::bad_request);
    // The head's clock starts with the connection or with the first bytes of a kept-alive
    // request; between requests only the idle timer runs.
    if (!headerDone && !headerWatched && (firstRequest || parser->got_some() || buffer.size() > 0))
        watchHeader();
    size_t room = std::max<size_t>(512, buffer.capacity() - buffer.size());
    stream.async_read_some(buffer.prepare(std::min<size_t>(room, 64 * 1024)),
                           [self = shared_from_this()](beast::error_code ec, size_t n) {
                               self->buffer.commit(n);
                               if (!ec) return self->parse();
                               // A connection that ends between requests just ends.
                               if ((ec == boost::asio::error::eof && !self->parser->got_some()) ||
                                   ec == boost::asio::error::connection_reset ||
                                   ec == boost::asio::error::operation_aborted ||
                                   ec == boost::asio::error::bad_descriptor)
                                   return self->close();
                               self->fail(http::status::bad_request);
                           });
}

namespace {

Metrics::Method metricsMethod(http::verb verb) {
    switch (verb) {
        case http::verb::get: return Metrics::Method::GET;
        case http::verb::head: return Metrics::Method::HEAD;
        case http::verb::post: return Metrics::Method::POST;
        default: return Metrics::Method::OTHER;
    }
}

}  // namespace

std::optional<size_t> Session::route(std::string_view path, http::verb verb) {
    const bool get = verb == http::verb::get || verb == http::verb::head;
    // The metrics address serves the metrics alone, and the metrics are served nowhere else.
    const std::string_view getPath =
        host.metricsOnly ? host.handler.metricsPath() : host.handler.healthPath();
    if (path == getPath) {
        if (!get) return fail(http::status::method_not_allowed, "GET, HEAD"), std::nullopt;
        return size_t(0);
    }
    if (host.metricsOnly || !host.handler.takesPost(path)) return fail(http::status::not_found), std::nullopt;
    if (verb != http::verb::post) return fail(http::status::method_not_allowed), std::nullopt;
    return host.handler.bodyLimit(path);
}

bool Session::onHeader() {
    active = true;
    headDone = std::chrono::steady_clock::now();
    auto& head = parser->get();
    headOnly = head.method() == http::verb::head;
    method = metricsMethod(head.method());
    std::string_view target(head.target().data(), head.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    auto bodyLimitOfPath = route(path, head.method());
    if (!bodyLimitOfPath) return false;

    size_t limit = *bodyLimitOfPath;
    auto length = parser->content_length();
    if (length && *length > limit) return fail(http::status::payload_too_large), false;
    parser->body_limit(limit);
    bodyLimit = limit;
    parser->eager(true);  // the body in the same put as what follows the head

    auto expect = head[http::field::expect];
    if (!beast::iequals(expect, "100-continue")) return true;
    // libcurl waits for this before it sends a body of more than a kilobyte.
    auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, head.version());
    http::async_write(stream, *go, [self = shared_from_this(), go](beast::error_code ec, size_t) {
        if (ec) return self->close();
        self->parse();
    });
    return false;
}

void Session::onBody() {
    auto request = parser->release();
    std::string_view target(request.target().data(), request.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    auto contentType = request[http::field::content_type];
    auto accept = request[http::field::accept_encoding];
    unsigned version = request.version();
    bool keepAlive = request.keep_alive();
    auto body = std::make_shared<const std::string>(std::move(request.body()));
    if (host.metricsOnly) return send(host.handler.metrics(), version, keepAlive);
    const std::string_view acceptEncoding(accept.data(), accept.size());
    // What is logged while the request is answered names it.
    const uint64_t requestId = nextRequestId();
    std::optional<Reply> quick;
    {
        RequestLogScope logScope(requestId);
        quick = host.handler.handleQuick(path, body, acceptsGzip(acceptEncoding));
    }
    if (quick) {
        gzipWhenAsked(*quick, acceptEncoding, settings.gzipMinBytes);
        return send(std::move(*quick), version, keepAlive);
    }
    // Storage waits on its lock and the disk, archives and gzip take long: a worker answers,
    // and this connection reads nothing more until its reply is sent.
    boost::asio::post(host.workers, [self = shared_from_this(), path = std::string(path),
                                     contentType = std::string(contentType), accept = std::string(accept),
                                     body = std::move(body), version, keepAlive, requestId]() mutable {
        RequestLogScope logScope(requestId);
        Reply reply = self->host.handler.handle(path, contentType, std::move(body));
        gzipWhenAsked(reply, accept, self->settings.gzipMinBytes);
        boost::asio::post(self->stream.get_executor(),
                          [self, reply = std::move(reply), version, keepAlive]() mutable {
                              self->send(std::move(reply), version, keepAlive);
                          });
    });
}

void Session::fail(http::status status, std::string_view allow) {
    unsigned version = parser && parser->is_header_done() ? parser->get().version() : 11;
    Reply refusal = Reply::none(int(status));
    refusal.allow = allow;
    send(std::move(refusal), version, false);  // the rest of a refused body is not read
}

// The head is written here rather than by Beast's serializer: a relay is a few fixed fields
// and a gathered body, and the generic serializer cost more than the rest of the request.
void Session::send(Reply reply, unsigned version, bool keepAlive) {
    active = true;
    pending = std::move(reply);
    this->keepAlive = keepAlive;
    if (host.metrics) {
        // A request refused before its head was whole counts with no time of its own.
        auto took = headDone ? std::chrono::steady_clock::now() - *headDone : std::chrono::steady_clock::duration{};
        host.metrics->request(headDone ? method : Metrics::Method::OTHER, pending.status, took);
    }
    headDone.reset();
    size_t length = pending.body.size();
    for (const auto& piece : pending.pieces) length += piece.text.size();

    auto status = static_cast<http::status>(pending.status);
    replyHead.clear();
    replyHead += "HTTP/";
    replyHead += char('0' + version / 10 % 10);
    replyHead += '.';
    replyHead += char('0' + version % 10);
    replyHead += ' ';
    replyHead += std::to_string(pending.status);
    replyHead += ' ';
    replyHead.append(http::obsolete_reason(status).data(), http::obsolete_reason(status).size());
    replyHead += "\r\nDate: ";
    replyHead += httpDateNow();
    replyHead += "\r\nServer: snake-service\r\nContent-Type: ";
    replyHead += pending.contentType;
    if (!pending.disposition.empty()) {
        replyHead += "\r\nContent-Disposition: ";
        replyHead += pending.disposition;
    }
    if (pending.status == int(http::status::method_not_allowed)) {
        replyHead += "\r\nAllow: ";
        replyHead += pending.allow;
    }
    if (!pending.contentEncoding.empty()) {
        replyHead += "\r\nContent-Encoding: ";
        replyHead += pending.contentEncoding;
    }
    if (pending.variesByEncoding) replyHead += "\r\nVary: Accept-Encoding";
    replyHead += "\r\nContent-Length: ";
    replyHead += std::to_string(length);
    if (!keepAlive && version >= 11) replyHead += "\r\nConnection: close";
    if (keepAlive && version < 11) replyHead += "\r\nConnection: keep-alive";
    replyHead += "\r\n\r\n";

    out.clear();
    out.emplace_back(replyHead.data(), replyHead.size());
    // A reply to HEAD tells the length of the body it leaves out.
    if (!headOnly && !pending.body.empty()) out.emplace_back(pending.body.data(), pending.body.size());
    if (!headOnly)
        for (const auto& piece : pending.pieces) out.emplace_back(piece.text.data(), piece.text.size());
    flush();
}

// Writes straight away, and waits for the socket only when its buffer is full: nearly every
// reply leaves in the one call.
void Session::flush() {
    while (!out.empty()) {
        beast::error_code ec;
        size_t sent = stream.write_some(out, ec);
        if (ec == boost::asio::error::would_block || ec == boost::asio::error::try_again) {
            stream.async_wait(boost::asio::ip::tcp::socket::wait_write,
                              [self = shared_from_this()](beast::error_code ec) {
                                  if (ec) return self->close();
                                  self->flush();
                              });
            return;
        }
        if (ec == boost::asio::error::interrupted) continue;
        if (ec) return close();
        consume(sent);
    }
    pending = Reply();
    if (!keepAlive) return drainAndClose();
    // A request already in the buffer (pipelined) waits its turn rather than deepening the stack.
    if (buffer.size() > 0)
        return boost::asio::post(stream.get_executor(), [self = shared_from_this()] { self->readHeader(); });
    readHeader();
}

void Session::consume(size_t sent) {
    size_t done = 0;
    while (done < out.size() && sent >= out[done].size()) sent -= out[done++].size();
    out.erase(out.begin(), out.begin() + long(done));
    if (!out.empty()) out.front() += sent;
}

// The accept loop of one address, with what it needs to refuse a connection it cannot hold.
struct Listener::Loop {
    Loop(asio::io_context& io, SessionHost& host, std::string logName)
        : io(io), host(host), logName(std::move(logName)), acceptor(asio::make_strand(io)), retryTimer(io) {}
    ~Loop() {
        if (spareFile >= 0) ::close(spareFile);
    }

    void accept();
    // Answers a connection beyond the limit 503 at once and closes it.
    void refuse(tcp::socket socket, const char* why);
    // Out of descriptors, the connection waiting first is refused with the one kept spare. False
    // when none was waiting (or no spare is kept).
    bool refuseWithSpare();

    asio::io_context& io;
    SessionHost& host;
    const std::string logName;
    tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
    int maxConnections = 0;  // 0: no limit
    int spareFile = -1;      // a descriptor held back for refusing when all others are taken
    LogThrottle acceptFailures{std::chrono::seconds(10)};
    LogThrottle refusals{std::chrono::seconds(10)};
};

Listener::Listener(asio::io_context& io, SessionHost& host, std::string logName)
    : loop(std::make_unique<Loop>(io, host, std::move(logName))) {}

Listener::~Listener() = default;

bool Listener::listen(const std::string& address, uint16_t port, std::string& error) {
    boost::system::error_code ec;
    auto ip = asio::ip::make_address(address, ec);
    if (ec) {
        error = "bad listen address " + address + ": " + ec.message();
        return false;
    }
    tcp::endpoint endpoint(ip, port);
    tcp::acceptor& on = loop->acceptor;
    on.open(endpoint.protocol(), ec);
    if (!ec) on.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) on.bind(endpoint, ec);
    if (!ec) on.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    return true;
}

uint16_t Listener::port() const {
    boost::system::error_code ec;
    auto endpoint = loop->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void Listener::accept(int maxConnections) {
    loop->maxConnections = maxConnections;
    if (maxConnections > 0) loop->spareFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    loop->accept();
}

void Listener::Loop::accept() {
    // A session's idle timer and its reads must not run at once: a strand per connection, needless
    // (and not free) when one thread runs everything.
    asio::any_io_executor executor = host.settings.threads > 1 ? asio::any_io_executor(asio::make_strand(io))
                                                               : asio::any_io_executor(io.get_executor());
    acceptor.async_accept(executor, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            if (maxConnections > 0 && host.open.load() >= maxConnections)
                refuse(std::move(socket), "the most connections allowed are open");
            else
                std::make_shared<Session>(std::move(socket), host)->run();
            return accept();
        }
        // Out of file descriptors, most likely: retrying at once would spin; sessions that end
        // meanwhile free some. Logged once per interval, not per retry.
        long long heldBack = 0;
        if (acceptFailures.due(heldBack))
            logError("accept failed%s: %s (%lld more failures since the last line)", logName.c_str(),
                     ec.message().c_str(), heldBack);
        if ((ec == asio::error::no_descriptors || ec.value() == ENFILE) && refuseWithSpare()) return accept();
        retryTimer.expires_after(std::chrono::milliseconds(100));
        retryTimer.async_wait([this](boost::system::error_code waitError) {
            if (!waitError) accept();
        });
    });
}

// A client beyond the limit hears at once that the service is busy, rather than waiting on a
// connection nobody reads; the write is one non-blocking try, and closing frees the descriptor.
void Listener::Loop::refuse(tcp::socket socket, const char* why) {
    long long heldBack = 0;
    if (refusals.due(heldBack))
        logWarn("connection refused%s: %s (%d allowed; %lld more refused since the last line)", logName.c_str(),
                why, maxConnections, heldBack);
    std::string reply = "HTTP/1.1 503 Service Unavailable\r\nDate: ";
    reply += httpDateNow();
    reply +=
        "\r\nServer: snake-service\r\nContent-Type: text/plain; charset=utf-8\r\nRetry-After: 1\r\n"
        "Content-Length: 2\r\nConnection: close\r\n\r\n-1";
    boost::system::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(reply), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

bool Listener::Loop::refuseWithSpare() {
    if (spareFile < 0) return false;
    ::close(spareFile);
    int waiting = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (waiting >= 0) {
        tcp::socket socket(io);
        boost::system::error_code ec;
        socket.assign(acceptor.local_endpoint().protocol(), waiting, ec);
        if (ec)
            ::close(waiting);
        else
            refuse(std::move(socket), "out of file descriptors");
    }
    spareFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return waiting >= 0;
}

}  // namespace svc
