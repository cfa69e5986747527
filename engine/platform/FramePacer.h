#pragma once
// Paces frames to an exact interval where vsync does not: each frame has a deadline one
// interval after the last one's, so the intervals average exactly out (a frame that ends late
// makes the next one shorter, never the whole run slower). The wait sleeps whole milliseconds
// and spends the rest on the high-resolution counter, as a sleep alone ends up to a millisecond
// early or late.

#include <cstdint>

namespace eng {

class FramePacer {
public:
    // Starts the first interval now.
    void start();
    // Waits until this frame's deadline (at once when it has passed) and returns the seconds since
    // the previous frame ended. A frame more than one interval late starts a fresh count, so a
    // stall is not made up with a burst of short frames.
    double waitForNextFrame(double interval);

private:
    uint64_t lastTicks_ = 0;
    uint64_t deadline_ = 0;
};

}  // namespace eng
