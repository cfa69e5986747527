#pragma once
// One line per event on stderr, with a UTC time stamp. Never pass secrets (the DES key) here.

namespace svc {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace svc
