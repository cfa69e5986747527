#include "service/BoundPort.h"

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace svc {

std::string boundPortText(uint16_t port) {
    return "bound port " + std::to_string(port);
}

std::optional<uint16_t> waitForBoundPort(const std::string& logPath) {
    static const std::regex bound("bound port (\\d+)");
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        std::smatch m;
        if (std::regex_search(s, m, bound)) return uint16_t(std::stoi(m[1]));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

}  // namespace svc
