#pragma once
// One event per line on stderr, as key=value fields: its UTC time, its level, the request it
// was written for (while a thread works on one: every error of a request names it) and the
// message, quoted, with quotes, backslashes and control characters escaped, so that no text
// from outside can start a line of its own. Never pass secrets (the DES key) here.

#include <cstdint>

namespace svc {

enum class LogLevel { INFO, WARN, ERROR };

void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));  // level info
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fresh request id (counted from 1 for the life of the process).
uint64_t nextRequestId();

// While it lives, the lines its thread writes carry request=id.
class RequestLogScope {
public:
    explicit RequestLogScope(uint64_t id);
    ~RequestLogScope();
    RequestLogScope(const RequestLogScope&) = delete;
    RequestLogScope& operator=(const RequestLogScope&) = delete;

private:
    uint64_t previous;
};

}  // namespace svc
