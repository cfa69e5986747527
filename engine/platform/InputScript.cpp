/*
 * Turns script text into a list of timed input events and hands them out frame by frame. load()
 * reads the whole file and passes it to parse(), which gives each line to parseLine() and then
 * sorts what was accepted. takeEventsForFrame() walks that sorted list with a cursor that moves
 * forward only, so each event is delivered once.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace eng {
namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the
    // unsigned char cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Fills the event as it reads, so on false it may be half written and the caller must drop it.
bool parseLine(const std::string& line, InputScript::Event* event) {
    using Kind = InputScript::Event::Kind;
    std::istringstream in(line);
    std::string verb;
    if (!(in >> event->frame >> verb) || event->frame < 0) return false;
    verb = lower(verb);
    std::string extra;
    if (verb == "down" || verb == "move" || verb == "up") {
        event->kind = verb == "down" ? Kind::TOUCH_DOWN : verb == "move" ? Kind::TOUCH_MOVE : Kind::TOUCH_UP;
        if (!(in >> event->touchId >> event->x >> event->y)) return false;
    } else if (verb == "key") {
        std::string state;
        if (!(in >> event->keyName >> state)) return false;
        event->keyName = lower(event->keyName);
        state = lower(state);
        if (state != "down" && state != "up") return false;
        event->kind = state == "down" ? Kind::KEY_DOWN : Kind::KEY_UP;
    } else if (verb == "wheel") {
        event->kind = Kind::WHEEL;
        if (!(in >> event->dx >> event->dy)) return false;
        event->hasPoint = static_cast<bool>(in >> event->x);
        if (event->hasPoint && !(in >> event->y)) return false;
        // A missing X leaves the stream failed, and clear() lets the final check look at the rest.
        // "5 wheel 0 1" passes with hasPoint false, while "5 wheel 0 1 foo" fails because foo is
        // left over.
        if (!event->hasPoint) in.clear();
    } else if (verb == "background") {
        event->kind = Kind::BACKGROUND;
    } else if (verb == "foreground") {
        event->kind = Kind::FOREGROUND;
    } else if (verb == "drop") {
        event->kind = Kind::DROP;
        // Takes the rest of the line, so spaces inside the path survive, and returns before the
        // leftover check below.
        std::getline(in >> std::ws, event->path);
        while (!event->path.empty() && (event->path.back() == '\r' || event->path.back() == ' ')) {
            event->path.pop_back();
        }
        return !event->path.empty();
    } else {
        return false;
    }
    // Any word left over makes the line malformed.
    return !(in >> extra);
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the logged number matches the file.
        ++number;
        // The file is read in binary, so a CRLF blank line still holds '\r' and must count as
        // blank.
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        Event event;
        if (parseLine(line, &event)) {
            script.events_.push_back(event);
        } else {
            log("script: %s line %d is not an input event, skipped: %s", source.c_str(), number,
                line.c_str());
        }
    }
    // Must be stable: a down and an up written for the same frame have to stay in that order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("script: cannot read %s; running without input", path.c_str());
        return InputScript();
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// With events at frames 0, 0 and 5, asking for 3 returns the first two and asking for 5 the third.
std::vector<InputScript::Event> InputScript::takeEventsForFrame(long frame) {
    std::vector<Event> out;
    // Events of frames already passed (e.g. frame 0 before the first poll) run now.
    while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++]);
    return out;
}

}  // namespace eng
