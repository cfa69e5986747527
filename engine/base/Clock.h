#pragma once
// The wall clock every date, time and random seed goes through. Normally the system clock;
// the headless harness fixes it to a start time and advances it by exactly 1/60 s a frame, so
// that runs repeat exactly.

namespace eng {

class Clock {
public:
    // Seconds since the Unix epoch, with a fractional part.
    static double now();

    // From now on now() starts at epochSeconds and moves only through advance().
    static void useFixedClock(double epochSeconds);
    // Back to the system clock.
    static void useSystemClock();
    static bool isFixed();
    // Moves a fixed clock on (the headless harness calls it once a frame); no effect otherwise.
    static void advance(double seconds);
};

}  // namespace eng
