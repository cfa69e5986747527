/*
 * Reads the command line in one pass from left to right, filling a LaunchOptions or stopping at
 * the first malformed argument. Numeric engine options are checked on the spot, text ones need
 * only be non-empty, and unknown "--" names are kept for the game unchecked. Repeated captures and
 * dumps add up; for other options the last one wins.
 */
#include "engine/platform/LaunchOptions.h"

#include <cerrno>
#include <cstdlib>

namespace eng {
namespace {

bool parseLong(const std::string& text, long* out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not reset it, so an old error would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text such as "12x".
    if (errno != 0 || *end != '\0' || v < 0) return false;
    *out = v;
    return true;
}

// "FRAME:FILE" with a non-negative frame number and a non-empty file name.
bool parseFrameFile(const std::string& text, LaunchOptions::FrameFile* out) {
    size_t colon = text.find(':');
    // "120:" has its colon at 3 and size 4, so it is refused for lack of a file name.
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    // The split is at the first colon, so "120:a:b.png" gives the path "a:b.png".
    out->path = text.substr(colon + 1);
    return parseLong(text.substr(0, colon), &out->frame);
}

}  // namespace

std::optional<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv, std::string* error) {
    LaunchOptions options;
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--headless") {
            options.headless = true;
            continue;
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a malformed option after --help still fails.
            options.help = true;
            continue;
        }
        if (name.rfind("--", 0) != 0) return fail("unexpected argument '" + name + "'");
        // A following "--" word is the next option, not a value: "--frames --headless" leaves the
        // value empty. A single dash is accepted, so "--clock -5" works.
        bool hasValue = i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0;
        std::string value = hasValue ? argv[++i] : "";
        bool engineOption = true;
        if (name == "--frames") {
            if (!parseLong(value, &options.frames))
                return fail("--frames needs a frame count, got '" + value + "'");
        } else if (name == "--clock") {
            char* end = nullptr;
            double epoch = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0') return fail("--clock needs Unix seconds, got '" + value + "'");
            options.clock = epoch;
        } else if (name == "--fps") {
            char* end = nullptr;
            double fps = std::strtod(value.c_str(), &end);
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too.
            if (value.empty() || *end != '\0' || !(fps > 0 && fps <= 1000))
                return fail("--fps needs frames a second (above 0, at most 1000), got '" + value + "'");
            options.fps = fps;
        } else if (name == "--capture" || name == "--dump") {
            FrameFile ff;
            if (!parseFrameFile(value, &ff)) return fail(name + " needs FRAME:FILE, got '" + value + "'");
            (name == "--capture" ? options.captures : options.dumps).push_back(ff);
        } else if (name == "--script") {
            options.scriptPath = value;
        } else if (name == "--writable") {
            options.writablePath = value;
        } else if (name == "--assets") {
            options.assetsPath = value;
        } else if (name == "--settings") {
            options.settingsPath = value;
        } else {
            engineOption = false;
            // A game option without a value is stored with an empty string.
            options.gameOptions[name] = value;
        }
        // Catches the path options, since the numeric and FRAME:FILE ones have already refused an
        // empty value.
        if (engineOption && value.empty()) return fail(name + " needs a value");
    }
    return options;
}

}  // namespace eng
