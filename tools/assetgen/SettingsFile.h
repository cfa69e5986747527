// settings.json: the build settings the game reads at start (service address, web addresses, keys).
#pragma once

#include <string>

namespace assetgen {

struct Settings {
    std::string serviceHost = "127.0.0.1";
    int servicePort = 8090;
    std::string webPage;
    std::string newVersionUrl;
    std::string desKey;
    std::string scrambleKey;
};

class SettingsFile {
public:
    // Refuses keys of the wrong shape: an 8-character DES key, 32 lowercase hex digits.
    static bool validate(const Settings& s, std::string* error);
    static std::string json(const Settings& s);
};

}  // namespace assetgen
