#include "service/http/Session.h"

#include <array>
#include <chrono>

#include "service/Log.h"
#include "service/http/Gzip.h"
#include "service/http/PiecesBody.h"

namespace svc {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
constexpr size_t kHeaderLimitBytes = 16 * 1024;
}

Session::Session(boost::asio::ip::tcp::socket socket, const Settings& settings, Api& api)
    : stream(std::move(socket)), idleTimer(stream.get_executor()), settings(settings), api(api) {
    // Room for a whole state message, so one read takes in a request.
    buffer.reserve(16 * 1024);
}

void Session::run() {
    beast::error_code ignored;
    stream.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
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

void Session::close() {
    beast::error_code ignored;
    idleTimer.cancel();
    stream.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    stream.close(ignored);
}

void Session::readHeader() {
    parser.emplace();
    parser->header_limit(kHeaderLimitBytes);
    parser->body_limit(boost::none);  // the path decides the limit once the head is read
    http::async_read_header(
        stream, buffer, *parser,
        [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
}

void Session::onHeader(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == boost::asio::error::eof ||
        ec == boost::asio::error::connection_reset || ec == boost::asio::error::operation_aborted ||
        ec == boost::asio::error::bad_descriptor)
        return close();
    if (ec) return fail(http::status::bad_request);
    active = true;

    auto& head = parser->get();
    std::string_view target(head.target().data(), head.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    if (!Api::knownPath(path)) return fail(http::status::not_found);
    if (head.method() != http::verb::post) return fail(http::status::method_not_allowed);

    size_t limit = api.bodyLimit(path);
    auto length = parser->content_length();
    if (length && *length > limit) return fail(http::status::payload_too_large);
    parser->body_limit(limit);

    auto readBody = [self = shared_from_this()] {
        http::async_read(self->stream, self->buffer, *self->parser,
                         [self](beast::error_code ec, size_t) { self->onBody(ec); });
    };
    auto expect = head[http::field::expect];
    if (beast::iequals(expect, "100-continue")) {
        // libcurl waits for this before it sends a body of more than a kilobyte.
        auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, head.version());
        http::async_write(stream, *go,
                          [self = shared_from_this(), go, readBody](beast::error_code ec, size_t) {
                              if (!ec) readBody();
                          });
        return;
    }
    readBody();
}

void Session::onBody(beast::error_code ec) {
    if (ec == http::error::body_limit) return fail(http::status::payload_too_large);
    if (ec) return fail(http::status::bad_request);

    Request request = parser->release();
    std::string_view target(request.target().data(), request.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    auto contentType = request[http::field::content_type];
    Reply reply = api.handle(path, std::string_view(contentType.data(), contentType.size()), request.body());

    if (!reply.pieces.empty()) {
        auto response = std::make_shared<http::response<PiecesBody>>(static_cast<http::status>(reply.status),
                                                                     request.version());
        decorate(*response, reply);
        response->body().pieces = std::move(reply.pieces);
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        return send(std::move(response));
    }

    auto response = std::make_shared<Response>(static_cast<http::status>(reply.status), request.version());
    decorate(*response, reply);
    auto accept = request[http::field::accept_encoding];
    if (reply.body.size() >= settings.gzipMinBytes &&
        acceptsGzip(std::string_view(accept.data(), accept.size()))) {
        if (auto packed = gzipCompress(reply.body)) {
            reply.body = std::move(*packed);
            response->set(http::field::content_encoding, "gzip");
        }
        response->set(http::field::vary, "Accept-Encoding");
    }
    response->body() = std::move(reply.body);
    response->keep_alive(request.keep_alive());
    response->prepare_payload();
    send(std::move(response));
}

template <class Message>
void Session::decorate(Message& response, const Reply& reply) {
    response.set(http::field::server, "snake-service");
    response.set(http::field::content_type, reply.contentType);
    if (!reply.disposition.empty()) response.set(http::field::content_disposition, reply.disposition);
}

void Session::fail(http::status status) {
    unsigned version = parser && parser->is_header_done() ? parser->get().version() : 11;
    auto response = std::make_shared<Response>(status, version);
    Reply refusal = Reply::none(int(status));
    decorate(*response, refusal);
    response->body() = refusal.body;
    response->keep_alive(false);  // the rest of a refused body is not read
    response->prepare_payload();
    send(std::move(response));
}

template <class Message>
void Session::send(std::shared_ptr<Message> response) {
    http::async_write(stream, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
        if (ec) return self->close();
        if (!response->keep_alive()) return self->drainAndClose();
        self->readHeader();
    });
}

}  // namespace svc
