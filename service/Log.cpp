#include "service/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace svc {

void logLine(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    // One fprintf per line so that lines of several threads never interleave.
    std::fprintf(stderr, "%s snake-service: %s\n", stamp, message);
}

}  // namespace svc
