/*
 * Gives the time either from the system clock or from a fixed start plus the seconds added by
 * advance, as one file-wide flag decides. Fixing the clock again restarts the elapsed time at
 * zero.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {
namespace {
bool fixedClock = false;
double fixedStart = 0.0;
double fixedElapsed = 0.0;
}  // namespace

double Clock::now() {
    if (fixedClock) return fixedStart + fixedElapsed;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void Clock::useFixedClock(double epochSeconds) {
    fixedClock = true;
    fixedStart = epochSeconds;
    fixedElapsed = 0.0;
}

void Clock::useSystemClock() {
    fixedClock = false;
}

bool Clock::isFixed() {
    return fixedClock;
}

void Clock::advance(double seconds) {
    if (fixedClock) fixedElapsed += seconds;
}

}  // namespace eng
