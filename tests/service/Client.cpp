#include "Client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <exception>

#include "service/api/Api.h"

namespace testing_service {

namespace http = boost::beast::http;

std::string HttpReply::header(std::string_view name) const {
    for (const auto& [field, value] : fields)
        if (boost::beast::iequals(field, name)) return value;
    return "";
}

// The stream works on io, so io is declared first and destroyed last. The buffer stays between
// calls because a read may take in more than one reply's bytes.
struct Client::Connection {
    boost::asio::io_context io;
    std::unique_ptr<boost::beast::tcp_stream> stream;
    boost::beast::flat_buffer buffer;
};

Client::Client(uint16_t port) : port(port), connection(std::make_unique<Connection>()) {}

// Defined here, where Connection is complete, as unique_ptr needs to delete it.
Client::~Client() = default;

HttpReply Client::post(const std::string& path, const std::string& body, const std::string& contentType,
                       const std::string& acceptEncoding) {
    return send("POST", path, body, contentType, acceptEncoding);
}

HttpReply Client::form(const std::string& body) {
    return post(std::string(svc::Api::kFormPath), body);
}

HttpReply Client::send(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& contentType, const std::string& acceptEncoding) {
    auto& c = *connection;
    const http::verb verb = http::string_to_verb(method);
    // A kept connection may have been closed by the server since the last call, which shows only
    // when it is used; the second pass starts afresh.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!c.stream) {
                c.stream = std::make_unique<boost::beast::tcp_stream>(c.io);
                c.stream->connect(
                    boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
                // Bytes left from the old connection would be parsed as the start of the new
                // reply.
                c.buffer.clear();
            }
            http::request<http::string_body> req(verb, path, 11);
            req.set(http::field::host, "127.0.0.1");
            if (!contentType.empty()) req.set(http::field::content_type, contentType);
            if (!acceptEncoding.empty()) req.set(http::field::accept_encoding, acceptEncoding);
            req.body() = body;
            // An empty POST still gets "Content-Length: 0"; a GET without a body gets no length.
            if (verb == http::verb::post || !body.empty()) req.prepare_payload();
            http::write(*c.stream, req);
            http::response_parser<http::string_body> parser;
            // A HEAD reply may announce a length but carries no body, so the parser would
            // otherwise wait for one.
            if (verb == http::verb::head) parser.skip(true);
            parser.body_limit(64 << 20);
            http::read(*c.stream, c.buffer, parser);
            auto res = parser.release();
            HttpReply reply{int(res.result_int()), res.body(), {}};
            for (const auto& field : res.base())
                reply.fields.emplace_back(std::string(field.name_string()), std::string(field.value()));
            if (!res.keep_alive()) c.stream.reset();
            return reply;
        } catch (const std::exception&) {
            c.stream.reset();
        }
    }
    return {};
}

}  // namespace testing_service
