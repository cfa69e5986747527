/*
 * Checks the keys and port of the build settings and renders all settings as JSON text; the two
 * calls are independent, so json writes whatever it is given and validate has to run first where
 * checked values matter.
 */
#include "tools/assetgen/SettingsFile.h"

#include <cstdio>

namespace assetgen {

namespace {
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
}  // namespace

bool SettingsFile::validate(const Settings& s, std::string* error) {
    if (s.desKey.size() != 8) {
        *error = "SNAKE_DES_KEY must be 8 characters";
        return false;
    }
    bool hex = s.scrambleKey.size() == 32;
    // The loop can clear the flag but not set it, so a wrong length stays refused whatever the
    // characters are.
    for (char c : s.scrambleKey) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex) {
        *error = "SNAKE_SCRAMBLE_KEY must be 32 lowercase hex digits";
        return false;
    }
    if (s.servicePort <= 0 || s.servicePort > 65535) {
        *error = "SNAKE_SERVICE_PORT must be a port number";
        return false;
    }
    return true;
}

std::string SettingsFile::json(const Settings& s) {
    return "{\n  \"serviceHost\": " + quoted(s.serviceHost) +
           ",\n  \"servicePort\": " + std::to_string(s.servicePort) +
           ",\n  \"webPage\": " + quoted(s.webPage) + ",\n  \"newVersionUrl\": " + quoted(s.newVersionUrl) +
           ",\n  \"desKey\": " + quoted(s.desKey) + ",\n  \"scrambleKey\": " + quoted(s.scrambleKey) +
           "\n}\n";
}

}  // namespace assetgen
