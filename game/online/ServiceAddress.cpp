/*
 * Builds the base address of the game service as text. The command line's HOST:PORT is tried
 * first, and when it is absent or refused the host and port come from the settings.
 */
#include "game/online/ServiceAddress.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "game/common/GameSettings.h"

namespace {

constexpr int kDefaultPort = 8090;

}  // namespace

std::string ServiceAddress::fromOption(const std::string& hostPort) {
    // The last colon splits the text, so "a:b:80" gives the port "80".
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == hostPort.size()) return "";
    const std::string port = hostPort.substr(colon + 1);
    // Five digits at most keep std::stoi from overflowing: "65536" goes on to the range check
    // below, "100000" stops here.
    if (port.size() > 5) return "";
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return "";
    }
    const int number = std::stoi(port);
    if (number < 1 || number > 65535) return "";
    return "http://" + hostPort;
}

std::string ServiceAddress::fromSettings() {
    if (eng::Application* app = eng::Application::getInstance()) {
        const std::string option = app->getOption("--service");
        if (!option.empty()) {
            const std::string url = fromOption(option);
            if (!url.empty()) return url;
            eng::log("--service %s: expected HOST:PORT; the settings' address is used", option.c_str());
        }
    }
    const std::string host = GameSettings::getString("serviceHost");
    if (host.empty()) eng::log("settings: serviceHost missing; the game service cannot be reached");
    return "http://" + host + ":" + std::to_string(GameSettings::getInt("servicePort", kDefaultPort));
}
