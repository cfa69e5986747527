// Whole request handling: raw HTTP through Beast's parser with the service's limits, then the
// handlers with a real SQLite store in a scratch directory and real PK rooms.
#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fuzz/FuzzTargets.h"
#include "service/api/Api.h"
#include "service/app/Service.h"
#include "service/http/FormBody.h"
#include "service/rooms/RoomManager.h"
#include "wire/Des.h"
#include "wire/JsonParse.h"

namespace fuzz {
namespace {

namespace http = boost::beast::http;

constexpr const char* kSecretCard = "CARD-110105194912310020";
constexpr const char* kSecretName = "LEGAL-NAME-ZHANG";
constexpr size_t kHeaderLimitBytes = 16 * 1024;

// One service's worth of handlers for the whole fuzzing process.
struct World {
    std::filesystem::path dir;
    svc::Settings settings;
    std::unique_ptr<svc::Store> store;
    std::unique_ptr<svc::RoomManager> rooms;
    std::unique_ptr<svc::Api> api;
    std::string seats[2];  // the tokens of alice's and bob's seats

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snake-fuzz-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::string error;
        store = svc::openStore(dir.string(), error);
        if (!store) std::abort();
        wire::AccountRecord alice;
        alice.uid = "alice";
        alice.name = "Alice";
        alice.cardId = kSecretCard;
        alice.cardName = kSecretName;
        alice.len = 40;
        alice.propList = {1, 2};
        store->saveAccount(alice);
        store->saveHead("alice", "\x89PNG head");
        store->addActivity({4, 3, "gold", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 1, 1, 10});
        // A clock that stands still: seats leave only by dead states, never by the fuzzer's pace.
        rooms = std::make_unique<svc::RoomManager>(settings.roomSize, std::chrono::seconds(10),
                                                   [] { return std::chrono::steady_clock::time_point(); });
        api = std::make_unique<svc::Api>(svc::Context{*store, *rooms, settings});
    }

    // Tokens are unguessable, so inputs name the seats of alice and bob as "@A@" and "@B@";
    // a seat that a dead state freed is taken again.
    std::string seatToken(int which, const char* uid) {
        if (seats[which].empty() || !rooms->roomOf(seats[which]))
            seats[which] = rooms->join(uid).token.value_or("");
        return seats[which];
    }
    std::string withSeats(std::string body) {
        const char* marks[2] = {"@A@", "@B@"};
        const char* uids[2] = {"alice", "bob"};
        for (int i = 0; i < 2; ++i)
            for (size_t at = body.find(marks[i]); at != std::string::npos; at = body.find(marks[i], at))
                body.replace(at, 3, seatToken(i, uids[i]));
        return body;
    }
    ~World() {
        api.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

bool knownStatus(int status) {
    for (int s : {200, 400, 404, 405, 413, 500})
        if (status == s) return true;
    return false;
}

}  // namespace

std::string request(const uint8_t* data, size_t size) {
    World& w = world();
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimitBytes);
    parser.body_limit(boost::none);
    parser.eager(false);
    boost::beast::error_code ec;
    const char* at = reinterpret_cast<const char*>(data);
    size_t left = size;
    // Puts input until done() holds, as the session feeds what a connection brought in.
    auto feed = [&](auto done) {
        while (!ec && left > 0 && !done()) {
            size_t used = parser.put(boost::asio::buffer(at, left), ec);
            at += used;
            left -= used;
            if (ec == http::error::need_more) ec = {};
            if (used == 0) break;
        }
    };
    feed([&] { return parser.is_header_done(); });
    if (ec || !parser.is_header_done()) return {};
    auto& head = parser.get();
    std::string_view target(head.target().data(), head.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    if (!svc::Api::knownPath(path) || head.method() != http::verb::post) return {};
    // As the session does: a declared length past the limit is answered 413 before any body is
    // read (the parser would reserve it whole).
    const size_t limit = w.api->bodyLimit(path);
    if (parser.content_length() && *parser.content_length() > limit) return {};
    parser.body_limit(limit);
    parser.eager(true);
    feed([&] { return parser.is_done(); });
    if (!ec && !parser.is_done()) parser.put_eof(ec);
    if (ec || !parser.is_done()) return {};

    auto request = parser.release();
    auto contentType = request[http::field::content_type];
    auto body = std::make_shared<const std::string>(w.withSeats(std::move(request.body())));
    svc::Reply reply = w.api->handle(path, std::string_view(contentType.data(), contentType.size()), body);

    if (!knownStatus(reply.status)) return "unknown status " + std::to_string(reply.status);
    std::string text = reply.body;
    for (const auto& piece : reply.pieces) text.append(piece.text);
    if (reply.status != 200 && text != "-1") return "a refusal that does not say -1";
    if (reply.contentType == std::string_view("application/octet-stream") && path == svc::Api::kFormPath &&
        text.size() % 8 == 0 && !text.empty())
        text += wire::desDecrypt(text, w.settings.desKey);  // the account reply, read as the game does
    for (const char* secret : {kSecretCard, kSecretName})
        if (text.find(secret) != std::string::npos) return "a reply carries card data";
    const bool relay = path == svc::Api::kFormPath && svc::FormBody::parse(*body).get("method") ==
                                                          std::optional<std::string_view>("sendInfo");
    if (relay && text != "-1") {  // the game parses a relay whole
        rapidjson::Document doc;
        if (!wire::parseJson(text, doc) || !doc.IsArray()) return "a relay reply does not parse as a list";
    }
    return {};
}

}  // namespace fuzz
