#pragma once
// The start-up line names the port actually bound ("bound port N"), so that whoever started the
// service with port 0 (tests, the load generator, scripts) can find it in the log.

#include <cstdint>
#include <optional>
#include <string>

namespace svc {

std::string boundPortText(uint16_t port);
// Polls the log file until the line shows up or about five seconds have passed.
std::optional<uint16_t> waitForBoundPort(const std::string& logPath);

}  // namespace svc
