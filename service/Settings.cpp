#include "service/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "service/HiddenPassword.h"
#include "service/RedisAddress.h"

#ifndef SNAKE_DEFAULT_DES_KEY
#error "the build passes the game's DES key setting as SNAKE_DEFAULT_DES_KEY"
#endif

namespace svc {
namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool toNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

std::vector<std::string> Settings::keys() {
    return {"listen",       "data",      "des_key", "room_size",       "room_timeout",   "form_limit",
            "upload_limit", "page_size", "threads", "storage_threads", "idle_timeout", "header_timeout",
            "max_connections", "relay_gzip", "store", "store_connections", "rooms", "metrics_listen"};
}

std::string Settings::buildDesKey() {
    return SNAKE_DEFAULT_DES_KEY;
}

std::string Settings::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/snake-service";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/snake-service";
    return "snake-service-data";
}

namespace {

bool parseHostPort(const std::string& hostPort, std::string& host, uint16_t& port, std::string& error) {
    size_t colon = hostPort.rfind(':');
    long long p = 0;
    if (colon == std::string::npos || colon == 0 || !toNumber(hostPort.substr(colon + 1), 0, 65535, p)) {
        error = "listen address must be HOST:PORT, got '" + hostPort + "'";
        return false;
    }
    host = hostPort.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);  // [::1]
    port = static_cast<uint16_t>(p);
    return true;
}

}  // namespace

bool Settings::setListen(const std::string& hostPort, std::string& error) {
    return parseHostPort(hostPort, host, port, error);
}

bool Settings::setMetricsListen(const std::string& hostPort, std::string& error) {
    if (hostPort == "off" || hostPort.empty()) {
        metricsHost.clear();
        metricsPort = 0;
        return true;
    }
    return parseHostPort(hostPort, metricsHost, metricsPort, error);
}

bool Settings::set(const std::string& key, const std::string& value, std::string& error) {
    long long n = 0;
    auto number = [&](long long low, long long high) {
        if (toNumber(value, low, high, n)) return true;
        error = "setting " + key + " wants a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    };
    if (key == "listen") return setListen(value, error);
    if (key == "metrics_listen") return setMetricsListen(value, error);
    if (key == "data") {
        dataDir = value;
        return true;
    }
    if (key == "store") {
        if (value.rfind("sqlite:", 0) == 0 && value.size() > 7) {
            dataDir = value.substr(7);
            storeUri.clear();
            return true;
        }
        if (value.rfind("postgresql://", 0) == 0 || value.rfind("postgres://", 0) == 0) {
            storeUri = value;
            return true;
        }
        error = "setting store wants sqlite:DIR or a postgresql:// URI";
        return false;
    }
    if (key == "rooms") {
        if (value == "local") {
            roomsUri.clear();
            return true;
        }
        if (!parseRedisAddress(value)) {
            error = "setting rooms wants local or redis://HOST:PORT/DB";
            return false;
        }
        roomsUri = value;
        return true;
    }
    if (key == "store_connections") return number(1, 256) && (storeConnections = int(n), true);
    if (key == "des_key") {
        desKey = value;
        return true;
    }
    if (key == "room_size") return number(1, 1000) && (roomSize = int(n), true);
    if (key == "room_timeout") return number(1, 86400) && (roomTimeoutSeconds = int(n), true);
    if (key == "form_limit") return number(1024, 1LL << 30) && (formLimitBytes = size_t(n), true);
    if (key == "upload_limit") return number(1024, 1LL << 30) && (uploadLimitBytes = size_t(n), true);
    if (key == "page_size") return number(1, 100) && (pageSize = int(n), true);
    if (key == "threads") return number(1, 64) && (threads = int(n), true);
    if (key == "idle_timeout") return number(1, 86400) && (idleTimeoutSeconds = int(n), true);
    if (key == "storage_threads") return number(1, 64) && (storageThreads = int(n), true);
    if (key == "header_timeout") return number(1, 3600) && (headerTimeoutSeconds = int(n), true);
    if (key == "max_connections") return number(0, 1000000) && (maxConnections = int(n), true);
    if (key == "relay_gzip") return number(0, 1) && (relayGzip = n == 1, true);
    error = "unknown setting '" + key + "'";
    return false;
}

bool Settings::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read config file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string why;
        if (eq == std::string::npos || !set(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), why)) {
            error = path + ":" + std::to_string(number) + ": " + (why.empty() ? "expected key = value" : why);
            return false;
        }
    }
    return true;
}

bool Settings::loadEnvironment(std::string& error) {
    for (const auto& key : keys()) {
        std::string name = "SNAKE_SERVICE_";
        for (char c : key) name += char(std::toupper(static_cast<unsigned char>(c)));
        const char* value = std::getenv(name.c_str());
        if (value && !set(key, value, error)) {
            error = name + ": " + error;
            return false;
        }
    }
    return true;
}

std::string Settings::validate() const {
    if (desKey.size() != 8) return "des_key must be exactly 8 characters";
    return {};
}

std::string Settings::storeText() const {
    return storeUri.empty() ? "sqlite:" + dataDir : withPasswordHidden(storeUri);
}

std::string Settings::roomsText() const {
    return roomsUri.empty() ? "local" : withPasswordHidden(roomsUri);
}

std::string Settings::describe() const {
    std::ostringstream out;
    out << "listen " << host << ":" << port << ", store " << storeText();
    if (!storeUri.empty()) out << " (" << storeConnections << " connections)";
    out << ", rooms " << roomsText() << ", des key "
        << (desKey.size() == 8 ? "set" : "missing") << ", room size " << roomSize << ", room timeout "
        << roomTimeoutSeconds << " s, form limit " << formLimitBytes << " B, upload limit "
        << uploadLimitBytes << " B, page size " << pageSize << ", threads " << threads << " + "
        << storageThreads << " storage, idle timeout " << idleTimeoutSeconds << " s, header timeout "
        << headerTimeoutSeconds << " s, max connections "
        << (maxConnections ? std::to_string(maxConnections) : std::string("auto")) << ", relay gzip "
        << (relayGzip ? "on" : "off") << ", metrics "
        << (metricsHost.empty() ? std::string("off") : metricsHost + ":" + std::to_string(metricsPort));
    return out.str();
}

}  // namespace svc
