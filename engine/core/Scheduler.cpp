// Scheduler: per-frame updates and timers, with pausing by target and changes during a tick
// deferred to its end.

#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {
// Seconds of slack when comparing gathered time: sums of float frame times land a hair short.
constexpr double kSlack = 1e-6;
}  // namespace

Scheduler::Scheduler() {
    updates_.reserve(256);
    timers_.reserve(256);
}

Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::useTarget(void* target, bool paused) {
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        it = targets_.emplace(target, TargetState{}).first;
        it->second.paused = paused;
    }
    ++it->second.uses;
    return &it->second;
}

void Scheduler::dropTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && --it->second.uses <= 0) targets_.erase(it);
}

// ---------------------------------------------------------------- per-frame updates

void Scheduler::scheduleUpdate(Node* node, bool paused) {
    if (!node || isUpdateScheduled(node)) return;
    UpdateEntry entry{node, useTarget(node, paused), false};
    (updating_ ? newUpdates_ : updates_).push_back(entry);
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto* list : {&updates_, &newUpdates_}) {
        for (auto& entry : *list) {
            if (entry.node == node && !entry.dead) {
                entry.dead = true;
                needsCompact_ = true;
                dropTarget(node);
                if (!updating_) compact();
                return;
            }
        }
    }
}

bool Scheduler::isUpdateScheduled(Node* node) const {
    for (const auto* list : {&updates_, &newUpdates_}) {
        for (const auto& entry : *list) {
            if (entry.node == node && !entry.dead) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- timers

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) {
    for (auto* list : {&timers_, &newTimers_}) {
        for (auto& timer : *list) {
            if (!timer.dead && timer.target == target && timer.key == key) return &timer;
        }
    }
    return nullptr;
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    if (interval < 0.0f) interval = 0.0f;
    if (delay < 0.0f) delay = 0.0f;
    if (TimerEntry* existing = findTimer(key, target)) {
        // Same key again: new timing, same place in the order.
        if (existing->firing) {
            existing->replacement = std::move(callback);
        } else {
            existing->callback = std::move(callback);
        }
        existing->interval = interval;
        existing->delay = delay;
        existing->repeatsLeft = repeat;
        existing->elapsed = 0.0;
        existing->delayDone = delay <= 0.0f;
        return;
    }
    TimerEntry timer{target,        useTarget(target, paused),
                     key,           std::move(callback),
                     interval,      delay,
                     repeat,        0.0,
                     delay <= 0.0f, false,
                     false,         nullptr};
    (updating_ ? newTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (TimerEntry* timer = findTimer(key, target)) {
        timer->dead = true;
        needsCompact_ = true;
        dropTarget(target);
        if (!updating_) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (targets_.find(target) == targets_.end()) return;
    for (auto* list : {&timers_, &newTimers_}) {
        for (auto& timer : *list) {
            if (!timer.dead && timer.target == target) {
                timer.dead = true;
                needsCompact_ = true;
                dropTarget(target);
            }
        }
    }
    unscheduleUpdate(static_cast<Node*>(target));
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &newTimers_}) {
        for (auto& timer : *list) timer.dead = true;
    }
    for (auto* list : {&updates_, &newUpdates_}) {
        for (auto& entry : *list) entry.dead = true;
    }
    needsCompact_ = true;
    targets_.clear();
    if (!updating_) compact();
}

// ---------------------------------------------------------------- pausing

void Scheduler::pauseTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// ---------------------------------------------------------------- the tick

// One firing; false when it was the last. The callback is called in place (no copy, so no
// allocation); a reschedule of the same key meanwhile parks the new callback in replacement.
bool Scheduler::fireOnce(TimerEntry& timer, float value) {
    bool last = timer.repeatsLeft == 0;
    if (!last && timer.repeatsLeft != kRepeatForever) --timer.repeatsLeft;
    if (last) {
        timer.dead = true;
        needsCompact_ = true;
        dropTarget(timer.target);
    }
    timer.firing = true;
    timer.callback(value);
    timer.firing = false;
    if (timer.replacement) {
        timer.callback = std::move(timer.replacement);
        timer.replacement = nullptr;
        return !timer.dead;
    }
    return !last && !timer.dead;
}

void Scheduler::fireTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    if (!timer.delayDone) {
        if (timer.elapsed + kSlack < timer.delay) return;
        timer.elapsed -= timer.delay;
        timer.delayDone = true;
        bool more = fireOnce(timer, timer.delay);
        // An every-frame timer starts with the next frame; an interval counts from the delay's end.
        if (!more || timer.interval <= 0.0f) {
            timer.elapsed = 0.0;
            return;
        }
    } else if (timer.interval <= 0.0f) {
        timer.elapsed = 0.0;
        fireOnce(timer, dt);
        return;
    }
    // Keep the remainder so that repeats do not drift.
    while (timer.elapsed + kSlack >= timer.interval) {
        timer.elapsed -= timer.interval;
        if (!fireOnce(timer, timer.interval)) return;
    }
}

void Scheduler::update(float dt) {
    RefFreeScope scope;
    updating_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = updates_[i];
        if (entry.dead || entry.state->paused) continue;
        entry.node->update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = timers_[i];
        if (timer.dead || timer.state->paused) continue;
        fireTimer(timer, dt);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    if (needsCompact_) {
        updates_.erase(
            std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
            updates_.end());
        timers_.erase(
            std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) { return t.dead; }),
            timers_.end());
        needsCompact_ = false;
    }
    for (auto& entry : newUpdates_) {
        if (!entry.dead) updates_.push_back(entry);
    }
    newUpdates_.clear();
    for (auto& timer : newTimers_) {
        if (!timer.dead) timers_.push_back(std::move(timer));
    }
    newTimers_.clear();
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (const auto* list : {&timers_, &newTimers_}) {
        for (const auto& timer : *list) n += timer.dead ? 0 : 1;
    }
    return n;
}

size_t Scheduler::getUpdateCount() const {
    size_t n = 0;
    for (const auto* list : {&updates_, &newUpdates_}) {
        for (const auto& entry : *list) n += entry.dead ? 0 : 1;
    }
    return n;
}

}  // namespace eng
