#pragma once
// Fixing the engine clock for date and time cases, at a moment given in local time.

#include <ctime>

#include "engine/base/Clock.h"

inline double localEpoch(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    return static_cast<double>(std::mktime(&when));
}

// The clock stands at epoch for the scope's life, then follows the system clock again.
class FixedClock {
public:
    explicit FixedClock(double epoch) { eng::Clock::useFixedClock(epoch); }
    ~FixedClock() { eng::Clock::useSystemClock(); }
};
