/*
 * Turns the argument list into an Options value by pairing each option name with the argument
 * after it. Parsing stops at the first problem and leaves a message in *error; fields set before
 * that point keep their new values.
 */
#include "tools/assetgen/Options.h"

#include <cstdlib>
#include <map>

namespace assetgen {

const char* Options::usage() {
    return "usage: assetgen [--out DIR] [--source DIR] [--fonts DIR] [--contact-sheet FILE.png "
           "[--contact-only game,ui]]\n"
           "                [--service-host H] [--service-port P] [--web-page URL] [--new-version-url URL]\n"
           "                [--des-key KEY] [--scramble-key HEX]\n";
}

bool Options::parse(int argc, char** argv, std::string* error) {
    // The pointers lead to members of this very object, so a new text option needs just an entry
    // here and a line in usage().
    std::map<std::string, std::string*> text = {
        {"--out", &out},
        {"--source", &source},
        {"--fonts", &fonts},
        {"--contact-sheet", &contactSheet},
        {"--contact-only", &contactOnly},
        {"--service-host", &settings.serviceHost},
        {"--web-page", &settings.webPage},
        {"--new-version-url", &settings.newVersionUrl},
        {"--des-key", &settings.desKey},
        {"--scramble-key", &settings.scrambleKey},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            *error = "missing value for " + name;
            return false;
        }
        // Stepping i here moves the loop on by two, so a value that itself begins with "--" is
        // still taken as a value.
        const std::string value = argv[++i];
        if (name == "--service-port") {
            settings.servicePort = std::atoi(value.c_str());
        } else if (text.count(name)) {
            *text[name] = value;
        } else {
            *error = "unknown option " + name;
            return false;
        }
    }
    if (out.empty() && contactSheet.empty()) {
        *error = "nothing to do: give --out or --contact-sheet";
        return false;
    }
    return true;
}

}  // namespace assetgen
