#pragma once
// Lets a log line that may repeat many times a second through at most once per interval, and
// counts the repeats it held back, so that a flood of failures cannot flood the log. Not
// thread-safe: one owner (the acceptor's strand).

#include <chrono>

namespace svc {

class LogThrottle {
public:
    explicit LogThrottle(std::chrono::steady_clock::duration every) : every(every) {}

    // True when this occurrence is to be logged; heldBack is then the number of occurrences
    // since the last logged one.
    bool due(long long& heldBack) {
        auto now = std::chrono::steady_clock::now();
        if (logged && now - last < every) {
            ++skipped;
            return false;
        }
        heldBack = skipped;
        skipped = 0;
        last = now;
        logged = true;
        return true;
    }

private:
    std::chrono::steady_clock::duration every;
    std::chrono::steady_clock::time_point last;
    bool logged = false;
    long long skipped = 0;
};

}  // namespace svc
