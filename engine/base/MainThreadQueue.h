#pragma once
// Work posted from any thread (HTTP completions, decoded textures, platform callbacks) and run
// on the main thread, in posting order, when the Director drains the queue once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // Thread-safe; the task runs on the main thread during a later drain().
    void post(std::function<void()> task);

    // Runs every task posted before this call; tasks posted while draining wait for the next drain.
    // Returns how many ran. Main thread only.
    size_t drain();

    // How many tasks wait (for tests and the headless harness).
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> running_;
};

}  // namespace eng
