// Scheduler bookkeeping. Timers live in one vector in scheduling order; a cancelled timer is only marked dead and
// swept after the step, so callbacks may cancel anything, themselves included. Within a step, the firings that
// fall due are taken from a heap ordered by due time (earliest first, then scheduling order).
#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Intervals arrive as floats (0.1f is a little more than 0.1), so a firing due within a microsecond counts as
// due: ten steps of 0.1 s, or one step of 1 s, fire a 0.1 s timer ten times.
constexpr double kTolerance = 1e-6;

bool laterThan(const auto& a, const auto& b) {
    // Heap comparator: true when a fires after b.
    if (a.overshoot != b.overshoot) return a.overshoot < b.overshoot;
    return a.order > b.order;
}
}  // namespace

void Scheduler::schedule(const void* target, const std::string& key, float interval, Callback fn, unsigned repeat,
                         float delay, bool paused) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) {
        it->second->interval = std::max(0.0f, interval);
        return;
    }
    auto t = std::make_unique<Timer>(Timer{target, key, std::max(0.0f, interval), 0.0, static_cast<double>(delay),
                                           delay <= 0.0f, repeat, 0, nextOrder_++, std::move(fn)});
    byKey_[{target, key}] = t.get();
    timers_.push_back(std::move(t));
    if (paused) paused_.insert(target);
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, float delay, Callback fn, bool paused) {
    schedule(target, key, delay, std::move(fn), 0, 0.0f, paused);
}

void Scheduler::kill(Timer* t) {
    if (t->dead) return;
    t->dead = true;
    byKey_.erase({t->target, t->key});
    needsCompact_ = true;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) kill(it->second);
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target) kill(t.get());
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return byKey_.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn, bool paused) {
    unscheduleUpdate(target);
    auto u = std::make_shared<Update>(Update{target, priority, nextOrder_++, std::move(fn)});
    updates_.push_back(u);
    updateByTarget_[target] = u;
    updatesDirty_ = true;
    if (paused) paused_.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateByTarget_.find(target);
    if (it == updateByTarget_.end()) return;
    it->second->dead = true;
    updateByTarget_.erase(it);
    needsCompact_ = true;
}

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return !paused_.empty() && paused_.count(target) != 0; }

void Scheduler::forgetTarget(const void* target) {
    unscheduleAll(target);
    paused_.erase(target);
}

void Scheduler::pushIfDue(Timer* t) {
    bool perFrame = t->delayDone && t->interval <= 0.0;
    if (perFrame || t->elapsed + kTolerance >= t->wait()) {
        // Every-frame timers fire once, at the end of the step.
        due_.push_back({perFrame ? 0.0 : t->elapsed - t->wait(), t->order, t});
        std::push_heap(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return laterThan(a, b); });
    }
}

void Scheduler::update(float dt) {
    const auto cmp = [](const Due& a, const Due& b) { return laterThan(a, b); };
    // Timers made during this step (by callbacks) are appended and start counting with the next step.
    due_.clear();
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        pushIfDue(t);
    }
    while (!due_.empty()) {
        std::pop_heap(due_.begin(), due_.end(), cmp);
        Timer* t = due_.back().timer;
        due_.pop_back();
        if (t->dead || isTargetPaused(t->target)) continue;
        bool perFrame = t->delayDone && t->interval <= 0.0;
        float passed;
        if (perFrame) {
            passed = static_cast<float>(t->elapsed);
            t->elapsed = 0;
        } else {
            double wait = t->wait();
            if (t->elapsed + kTolerance < wait) continue;  // its interval grew since it was queued
            passed = static_cast<float>(wait);
            t->elapsed -= wait;
            t->delayDone = true;
        }
        ++t->fired;
        // The last firing retires the timer first, so its callback may schedule the same key afresh.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) kill(t);
        t->fn(passed);
        if (!t->dead && !perFrame && !isTargetPaused(t->target)) pushIfDue(t);
    }

    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updatesDirty_ = false;
    }
    const size_t m = updates_.size();
    for (size_t i = 0; i < m && i < updates_.size(); ++i) {
        std::shared_ptr<Update> u = updates_[i];
        if (u->dead || isTargetPaused(u->target)) continue;
        u->fn(dt);
    }
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->dead; }),
                   updates_.end());
    needsCompact_ = false;
}

size_t Scheduler::timerCount() const { return byKey_.size(); }

}  // namespace engine
