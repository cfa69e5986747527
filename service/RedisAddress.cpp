#include "service/RedisAddress.h"

#include <cctype>

namespace svc {
namespace {

bool allDigits(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool hostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

}  // namespace

std::optional<RedisAddress> parseRedisAddress(const std::string& uri) {
    const std::string scheme = "redis://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    std::string rest = uri.substr(scheme.size());
    RedisAddress a;
    if (size_t at = rest.rfind('@'); at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        // As redis-cli reads it: USER:PASSWORD, :PASSWORD, or a bare PASSWORD.
        size_t colon = credentials.find(':');
        if (colon != std::string::npos) a.user = credentials.substr(0, colon);
        a.password = colon == std::string::npos ? credentials : credentials.substr(colon + 1);
        rest = rest.substr(at + 1);
    }
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
        std::string db = rest.substr(slash + 1);
        if (!db.empty()) {
            if (!allDigits(db, 4)) return std::nullopt;
            a.db = std::stoi(db);
        }
        rest = rest.substr(0, slash);
    }
    if (!rest.empty() && rest.front() == '[') {  // [::1]:6379
        size_t close = rest.find(']');
        if (close == std::string::npos) return std::nullopt;
        a.host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
    } else {
        size_t colon = rest.find(':');
        a.host = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon);
    }
    if (!rest.empty()) {
        std::string port = rest.substr(1);
        if (!allDigits(port, 5) || std::stoi(port) < 1 || std::stoi(port) > 65535) return std::nullopt;
        a.port = std::stoi(port);
    }
    if (!hostName(a.host)) return std::nullopt;
    return a;
}

}  // namespace svc
