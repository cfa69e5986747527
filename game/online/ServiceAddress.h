#pragma once
// Where the game service is: "http://HOST:PORT" from the settings file (serviceHost,
// servicePort), unless the command line names another with --service HOST:PORT.

#include <string>

class ServiceAddress {
public:
    static std::string fromSettings();
    // "HOST:PORT" as "http://HOST:PORT"; "" when there is no host or the port is no number
    // from 1 to 65535.
    static std::string fromOption(const std::string& hostPort);
};
