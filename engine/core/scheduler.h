// Timers and per-frame updates keyed by (target, key). A step longer than a timer's interval fires it once
// per elapsed interval, and the firings of all timers within one step happen in the order of their due times,
// so a long headless step keeps exact game time. Paused targets keep their elapsed time. Callbacks may
// schedule, cancel (themselves included), pause and resume anything, and remove their own node.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    // Calls fn every interval seconds (0: every frame) after an initial delay, repeat + 1 times in all
    // (kRepeatForever: until cancelled). An existing (target, key) keeps its callback and gets the new
    // interval. A timer made during a step starts counting with the next step. With a node given as
    // keepAlive, the node stays alive while fn runs, so fn may remove it (see keepIfFiring).
    void schedule(const void* target, const std::string& key, float interval, Callback fn,
                  unsigned repeat = kRepeatForever, float delay = 0.0f, bool paused = false,
                  Node* keepAlive = nullptr);
    // Calls fn once, delay seconds from now. The timer is gone when fn runs, so fn may schedule the key
    // again.
    void scheduleOnce(const void* target, const std::string& key, float delay, Callback fn,
                      bool paused = false, Node* keepAlive = nullptr);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    // Per-frame update of a target, called after the timers; lower priority numbers run first.
    void scheduleUpdate(const void* target, int priority, Callback fn, bool paused = false,
                        Node* keepAlive = nullptr);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Drops everything known about a target that is going away (timers, update, paused mark).
    void forgetTarget(const void* target);

    // Advances every timer by dt, firing them in due order, then runs the per-frame updates.
    void update(float dt);

    // Called by a node about to drop a child it owns: when the callback running now belongs to that child or
    // to a node under it, the child is held until the callback returns. This is what keeps a node alive
    // while its own callback removes it, without taking a reference for every firing.
    void keepIfFiring(const std::shared_ptr<Node>& removed);

    size_t timerCount() const;

  private:
    // What a firing needs besides the hot fields; what it reads comes first.
    struct Timer {
        Callback fn;
        Node* keepAlive;
        double interval;
        double delay;
        uint32_t slot;  // its place in hot_
        std::string key;
    };
    enum class State : uint8_t { kRunning, kPaused, kDead };
    // What a step reads of every timer, packed together so the sweep stays in cache. Slots are in scheduling
    // order (compacting keeps it), which breaks ties between timers due at the same time.
    struct Hot {
        double elapsed;  // time since the last firing (or since scheduling)
        double wait;     // time the next firing waits for: the delay first, then the interval
        const void* target;
        Timer* timer;
        unsigned left;  // firings still to come after the next one (kRepeatForever: endless)
        State state;
        bool delayDone;
        bool everyFrame;  // the delay is over and the interval is 0: fires once a step
    };
    // A firing that falls due within the step being run.
    struct Due {
        double overshoot;  // how long ago, at the end of the step, the firing fell due
        uint32_t slot;
    };
    struct Update {
        const void* target;
        Node* keepAlive;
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

    void kill(uint32_t slot);
    void setPaused(const void* target, bool paused);
    void queueAgain(uint32_t slot);
    void fire(uint32_t slot);
    void runCallback(const Callback& fn, Node* keepAlive, float dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;  // in scheduling order, parallel to hot_
    std::vector<Hot> hot_;
    std::unordered_map<std::pair<const void*, std::string>, Timer*, KeyHash> byKey_;
    std::unordered_map<const void*, uint32_t> timersOf_;  // live timers per target
    // The firings a step's sweep found due: the timers' own, sorted by due time, and the every-frame ones
    // (due at the end of the step, in slot order), merged into due_. Firings that fall due again within the
    // same (long) step wait in a heap of their own and are merged in as they come. All are reused between
    // steps; the first three only grow, as buffers for as many firings as there are timers.
    std::vector<Due> timed_;
    std::vector<Due> everyFrame_;
    std::vector<Due> due_;
    std::vector<Due> again_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_map<const void*, std::shared_ptr<Update>> updateByTarget_;
    std::unordered_set<const void*> paused_;
    uint64_t nextOrder_ = 0;
    Node* firing_ = nullptr;                   // the node whose callback runs now
    std::vector<std::shared_ptr<Node>> held_;  // nodes removed by that callback, held until it returns
    bool updatesDirty_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
