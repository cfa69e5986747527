// Scheduler: per-frame updates and timers, with pausing by target and changes during a tick
// deferred to its end.

#include "engine/core/Scheduler.h"

#include <unordered_set>

#include "engine/base/Ref.h"

namespace eng {
namespace {
// Seconds of slack when comparing gathered time: sums of float frame times land a hair short.
constexpr double kSlack = 1e-6;
}  // namespace

Scheduler::Scheduler() {
    updates_.reserve(256);
    timers_.reserve(256);
}

Scheduler::~Scheduler() {
    std::unordered_set<TargetState*> states;
    for (auto& entry : targets_) states.insert(entry.second);
    for (auto* list : {&updates_, &newUpdates_}) {
        for (auto& e : *list) states.insert(e.state);
    }
    for (auto* list : {&timers_, &newTimers_}) {
        for (auto& t : *list) states.insert(t.state);
    }
    for (TargetState* state : states) delete state;
}

// ---------------------------------------------------------------- targets

Scheduler::TargetState* Scheduler::findState(void* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

Scheduler::TargetState* Scheduler::stateFor(void* target, bool paused) {
    TargetState*& state = targets_[target];
    if (!state) {
        state = new TargetState();
        state->target = target;
        state->paused = paused;
    }
    ++state->uses;
    return state;
}

// An entry pointing at state is swept; the state goes with its last entry.
void Scheduler::release(TargetState* state) {
    if (--state->uses > 0) return;
    if (!state->dead) targets_.erase(state->target);  // a dead state has left the map already
    delete state;
}

// ---------------------------------------------------------------- per-frame updates

void Scheduler::scheduleUpdate(void* target, Callback update, bool paused) {
    if (!target || !update || isUpdateScheduled(target)) return;
    TargetState* state = stateFor(target, paused);
    state->updateScheduled = true;
    UpdateEntry entry{std::move(update), state, state->updateGeneration};
    (updating_ ? newUpdates_ : updates_).push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetState* state = findState(target);
    if (!state || !state->updateScheduled) return;
    state->updateScheduled = false;
    ++state->updateGeneration;
    needsCompact_ = true;
}

bool Scheduler::isUpdateScheduled(void* target) const {
    TargetState* state = findState(target);
    return state && state->updateScheduled;
}

// ---------------------------------------------------------------- timers

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) {
    if (!findState(target)) return nullptr;
    for (auto* list : {&timers_, &newTimers_}) {
        for (auto& timer : *list) {
            if (timer.target == target && timer.live() && timer.key == key) return &timer;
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
    TimerEntry timer{target,        stateFor(target, paused),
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
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // No search: the entries see their state is dead and are swept at the next tick.
    it->second->dead = true;
    targets_.erase(it);
    needsCompact_ = true;
}

void Scheduler::unscheduleAll() {
    for (auto& entry : targets_) entry.second->dead = true;
    targets_.clear();
    needsCompact_ = true;
}

// ---------------------------------------------------------------- pausing

void Scheduler::pauseTarget(void* target) {
    if (TargetState* state = findState(target)) state->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* state = findState(target)) state->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    TargetState* state = findState(target);
    return state && state->paused;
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
    }
    timer.firing = true;
    timer.callback(value);
    timer.firing = false;
    if (timer.replacement) {
        // Rescheduled from inside: the timer lives on with the new callback.
        timer.callback = std::move(timer.replacement);
        timer.replacement = nullptr;
        return timer.live();
    }
    return !last && timer.live();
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
    compact();
    updating_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& entry = updates_[i];
        if (!entry.live() || entry.state->paused) continue;
        entry.update(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry& timer = timers_[i];
        if (!timer.live() || timer.state->paused) continue;
        fireTimer(timer, dt);
    }
    updating_ = false;
    compact();
}

// Drops entries that are no longer live (keeping order), then appends those added meanwhile.
template <class Entry>
void Scheduler::sweep(std::vector<Entry>& list, std::vector<Entry>& added) {
    if (needsCompact_) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].live()) {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            } else {
                release(list[i].state);
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    }
    for (auto& entry : added) {
        if (entry.live()) {
            list.push_back(std::move(entry));
        } else {
            release(entry.state);
        }
    }
    added.clear();
}

void Scheduler::compact() {
    sweep(updates_, newUpdates_);
    sweep(timers_, newTimers_);
    needsCompact_ = false;
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    for (const auto* list : {&timers_, &newTimers_}) {
        for (const auto& timer : *list) n += timer.live() ? 1 : 0;
    }
    return n;
}

size_t Scheduler::getUpdateCount() const {
    size_t n = 0;
    for (const auto* list : {&updates_, &newUpdates_}) {
        for (const auto& entry : *list) n += entry.live() ? 1 : 0;
    }
    return n;
}

}  // namespace eng
