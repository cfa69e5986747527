#include "engine/platform/FramePacer.h"

#include <SDL.h>

#include <cmath>

namespace eng {

void FramePacer::start() {
    lastTicks_ = SDL_GetPerformanceCounter();
    deadline_ = lastTicks_;
}

double FramePacer::waitForNextFrame(double interval) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto step = static_cast<uint64_t>(std::llround(interval * static_cast<double>(frequency)));
    deadline_ += step;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now > deadline_ + step) deadline_ = now;  // far behind: count afresh from here
    if (now < deadline_) {
        // Sleep the whole milliseconds but the last (a sleep may overrun by a little), then watch
        // the counter.
        const double remainingMs = static_cast<double>(deadline_ - now) * 1000.0 / static_cast<double>(frequency);
        if (remainingMs >= 2.0) SDL_Delay(static_cast<Uint32>(remainingMs) - 1);
        do {
            now = SDL_GetPerformanceCounter();
        } while (now < deadline_);
    }
    const double elapsed = static_cast<double>(now - lastTicks_) / static_cast<double>(frequency);
    lastTicks_ = now;
    return elapsed;
}

}  // namespace eng
