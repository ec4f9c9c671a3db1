// Timers and per-frame updates keyed by (target, key). Timers fire once per elapsed interval, so a long step
// catches up in order; paused targets keep their elapsed time. Changes made from inside a callback are safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    // Calls fn every interval seconds (0: every frame) after an initial delay, repeat + 1 times in all
    // (kRepeatForever: until cancelled). An existing (target, key) keeps its callback and gets the new interval.
    void schedule(const void* target, const std::string& key, float interval, Callback fn,
                  unsigned repeat = kRepeatForever, float delay = 0.0f, bool paused = false);
    void scheduleOnce(const void* target, const std::string& key, float delay, Callback fn, bool paused = false);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    // Per-frame update of a target, called after the timers; lower priority numbers run first.
    void scheduleUpdate(const void* target, int priority, Callback fn, bool paused = false);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Drops everything known about a target that is going away (timers, update, paused mark).
    void forgetTarget(const void* target);

    // Advances every timer by dt, then runs the per-frame updates.
    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        float interval;
        float elapsed;
        float delay;
        bool delayDone;
        unsigned repeat;
        unsigned fired;
        Callback fn;
        bool dead = false;
    };
    struct Update {
        const void* target;
        int priority;
        uint64_t order;
        Callback fn;
        bool dead = false;
    };
    struct KeyHash {
        size_t operator()(const std::pair<const void*, std::string>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31u);
        }
    };

    void fireTimer(Timer& t, float dt);
    void compact();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::unordered_map<std::pair<const void*, std::string>, std::shared_ptr<Timer>, KeyHash> byKey_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_map<const void*, std::shared_ptr<Update>> updateByTarget_;
    std::unordered_set<const void*> paused_;
    uint64_t nextOrder_ = 0;
    bool updatesDirty_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
