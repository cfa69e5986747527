#include "service/HiddenPassword.h"

#include <regex>

namespace svc {
namespace {

// A Redis address's credentials are read by parseRedisAddress: everything before the last '@',
// the password after the user's ':' or, with no ':', all of it. They are hidden the same way, so
// that a password holding '@', '/' or '?' is never shown in part.
std::string redisWithPasswordHidden(const std::string& uri, size_t hostsStart) {
    const size_t at = uri.rfind('@');
    if (at == std::string::npos || at < hostsStart) return uri;
    const size_t colon = uri.find(':', hostsStart);
    const size_t userEnd = colon < at ? colon : hostsStart;
    return uri.substr(0, userEnd) + ":***" + uri.substr(at);
}

}  // namespace

std::string withPasswordHidden(const std::string& uri) {
    const std::string redis = "redis://";
    if (uri.compare(0, redis.size(), redis) == 0) return redisWithPasswordHidden(uri, redis.size());
    // As libpq reads a URI: the credentials run to the first '@' before any '/', the password
    // after the user's ':'; and password=... in the query part.
    static const std::regex userPassword(R"(^([a-z]+://[^:/@]*):[^@/]*@)");
    static const std::regex passwordParameter(R"(([?&]password=)[^&]*)");
    std::string out = std::regex_replace(uri, userPassword, "$1:***@");
    return std::regex_replace(out, passwordParameter, "$1***");
}

}  // namespace svc
