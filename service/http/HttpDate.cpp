/*
 * Formats the current time into a per-thread buffer and returns a view of it, which a later call
 * on the same thread may overwrite.
 */
#include "service/http/HttpDate.h"

#include <ctime>

namespace svc {

std::string_view httpDateNow() {
    thread_local std::time_t formatted = 0;
    thread_local char text[40] = {};
    thread_local size_t length = 0;
    std::time_t now = std::time(nullptr);
    if (now != formatted) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        formatted = now;
    }
    return std::string_view(text, length);
}

}  // namespace svc
