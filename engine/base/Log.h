#pragma once
// The engine's debug log: printf-style lines to stderr, or to a sink that tests install.

#include <functional>
#include <string>

namespace eng {

// Writes one line (a trailing newline in the format is dropped). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace eng
