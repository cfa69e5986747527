#include "engine/base/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::getInstance() {
    // Never destroyed: a loader thread joined by a cache's destructor at exit may still post its
    // result, and static objects die in the reverse order of their making (the queue is often
    // made after the cache).
    static MainThreadQueue* queue = new MainThreadQueue;
    return *queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(tasks_);
    }
    size_t count = running_.size();
    for (auto& task : running_) {
        if (task) task();
    }
    running_.clear();
    return count;
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace eng
