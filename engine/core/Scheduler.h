#pragma once
// Per-frame updates and timers. Each frame: every per-frame update, then every timer, each in
// the order it was scheduled; targets that are paused are skipped (their timers do not gather
// time). A repeating timer keeps its remainder (elapsed -= interval), so repeats do not drift;
// a long frame fires it as often as its intervals passed. Scheduling or unscheduling from
// inside a callback is safe: new entries start ticking with the next frame.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // repeat value for a timer that never stops.
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls update(dt) every frame (a node passes its own update). A second call for the same
    // target changes nothing.
    void scheduleUpdate(void* target, Callback update, bool paused = false);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Fires callback(interval) after delay seconds and then every interval seconds (interval 0:
    // every frame, with that frame's dt), repeat + 1 times in all (kRepeatForever: until
    // unscheduled). A key already scheduled for the target gets the new interval/repeat/delay.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    // Fires once after delay seconds.
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Timers and the per-frame update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Step 3 of the frame.
    void update(float dt);

    // How many timers and updates are live (for tests).
    size_t getTimerCount() const;
    size_t getUpdateCount() const;

private:
    // One per target with entries. Unscheduling a whole target marks it dead in O(1); its
    // entries are swept at the next tick, so tearing down a big tree stays linear.
    struct TargetState {
        void* target = nullptr;
        bool paused = false;
        bool dead = false;
        bool updateScheduled = false;
        unsigned updateGeneration = 0;  // bumped by unscheduleUpdate: older update entries are stale
        int uses = 0;                   // entries (live or waiting to be swept) pointing here
    };
    struct UpdateEntry {
        Callback update;
        TargetState* state;
        unsigned generation;
        bool live() const {
            return !state->dead && state->updateScheduled && generation == state->updateGeneration;
        }
    };
    struct TimerEntry {
        void* target;
        TargetState* state;
        std::string key;
        Callback callback;
        float interval;
        float delay;
        unsigned repeatsLeft;  // fires left after the next one (kRepeatForever: endless)
        double elapsed;
        bool delayDone;
        bool dead;
        bool firing = false;
        // A new callback for the key given while the old one runs: swapped in after it returns.
        Callback replacement;
        bool live() const { return !dead && !state->dead; }
    };

    TargetState* stateFor(void* target, bool paused);
    TargetState* findState(void* target) const;
    void release(TargetState* state);
    TimerEntry* findTimer(const std::string& key, void* target);
    const TimerEntry* findTimer(const std::string& key, void* target) const;
    void fireTimer(TimerEntry& timer, float dt);
    bool fireOnce(TimerEntry& timer, float value);
    template <class Entry>
    void sweep(std::vector<Entry>& list, std::vector<Entry>& added);
    void compact();

    std::unordered_map<void*, TargetState*> targets_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> newUpdates_;
    std::vector<TimerEntry> timers_;
    std::vector<TimerEntry> newTimers_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
