#pragma once
// The "Date" header value of now ("Thu, 24 Dec 2026 10:00:00 GMT"), formatted once a second
// per thread: every reply carries one, the relay 30 times a second per player.

#include <string_view>

namespace svc {

std::string_view httpDateNow();

}  // namespace svc
