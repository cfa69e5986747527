#pragma once
// Where a Redis server is: redis://[[USER]:PASSWORD@]HOST[:PORT][/DB], HOST a name, an IPv4
// address or an IPv6 one in brackets.

#include <optional>
#include <string>

namespace svc {

struct RedisAddress {
    std::string host;
    int port = 6379;
    int db = 0;
    std::string user;      // empty: the server's default user
    std::string password;  // empty: none
};

// None unless uri is such an address.
std::optional<RedisAddress> parseRedisAddress(const std::string& uri);

}  // namespace svc
