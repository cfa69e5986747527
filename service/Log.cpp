#include "service/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

namespace svc {
namespace {

thread_local uint64_t currentRequest = 0;
std::atomic<uint64_t> requestsSeen{0};

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::WARN: return "warn";
        case LogLevel::ERROR: return "error";
        default: return "info";
    }
}

void write(LogLevel level, const char* format, va_list args) {
    char message[1024];
    std::vsnprintf(message, sizeof message, format, args);
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);

    std::string line = "time=";
    line += stamp;
    line += " level=";
    line += levelName(level);
    if (currentRequest) {
        line += " request=";
        line += std::to_string(currentRequest);
    }
    line += " msg=\"";
    for (const char* c = message; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            line += '\\';
            line += *c;
        } else if (byte == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            line += hex;
        } else {
            line += *c;
        }
    }
    line += "\"\n";
    // One write per line so that lines of several threads never interleave.
    std::fputs(line.c_str(), stderr);
}

}  // namespace

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(level, format, args);
    va_end(args);
}

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::INFO, format, args);
    va_end(args);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::WARN, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::ERROR, format, args);
    va_end(args);
}

uint64_t nextRequestId() {
    return requestsSeen.fetch_add(1, std::memory_order_relaxed) + 1;
}

RequestLogScope::RequestLogScope(uint64_t id) : previous(currentRequest) {
    currentRequest = id;
}

RequestLogScope::~RequestLogScope() {
    currentRequest = previous;
}

}  // namespace svc
