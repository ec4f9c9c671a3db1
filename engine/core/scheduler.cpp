// Scheduler bookkeeping. Timers live in one vector in scheduling order; dead entries are swept after a pass so
// callbacks may cancel anything, themselves included.
#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(const void* target, const std::string& key, float interval, Callback fn, unsigned repeat,
                         float delay, bool paused) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end() && !it->second->dead) {
        it->second->interval = interval;
        return;
    }
    auto t = std::make_shared<Timer>(Timer{target, key, interval, 0.0f, delay, delay <= 0.0f, repeat, 0, std::move(fn)});
    timers_.push_back(t);
    byKey_[{target, key}] = t;
    if (paused) paused_.insert(target);
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, float delay, Callback fn, bool paused) {
    schedule(target, key, delay, std::move(fn), 0, 0.0f, paused);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto it = byKey_.find({target, key});
    if (it == byKey_.end()) return;
    it->second->dead = true;
    byKey_.erase(it);
    needsCompact_ = true;
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target && !t->dead) {
            t->dead = true;
            byKey_.erase({target, t->key});
            needsCompact_ = true;
        }
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto it = byKey_.find({target, key});
    return it != byKey_.end() && !it->second->dead;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn, bool paused) {
    auto it = updateByTarget_.find(target);
    if (it != updateByTarget_.end()) {
        it->second->dead = true;
        updateByTarget_.erase(it);
    }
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
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::forgetTarget(const void* target) {
    unscheduleAll(target);
    paused_.erase(target);
}

void Scheduler::fireTimer(Timer& t, float dt) {
    (void)dt;
    if (!t.delayDone) {
        t.elapsed += dt;
        if (t.elapsed < t.delay) return;
        t.elapsed -= t.delay;
        t.delayDone = true;
        // The first firing after a delay happens at the end of the delay.
        ++t.fired;
        t.fn(t.delay);
        if (t.dead) return;
        if (t.repeat != kRepeatForever && t.fired > t.repeat) {
            unschedule(t.target, t.key);
            return;
        }
    } else {
        t.elapsed += dt;
    }
    if (t.interval <= 0.0f) {
        // Every-frame timers fire once per step with the whole step.
        float step = t.elapsed;
        t.elapsed = 0;
        ++t.fired;
        t.fn(step);
        if (!t.dead && t.repeat != kRepeatForever && t.fired > t.repeat) unschedule(t.target, t.key);
        return;
    }
    while (!t.dead && t.elapsed >= t.interval && !isTargetPaused(t.target)) {
        t.elapsed -= t.interval;
        ++t.fired;
        t.fn(t.interval);
        if (!t.dead && t.repeat != kRepeatForever && t.fired > t.repeat) unschedule(t.target, t.key);
    }
}

void Scheduler::update(float dt) {
    // Timers scheduled during this pass start counting next frame.
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Timer> t = timers_[i];
        if (t->dead || isTargetPaused(t->target)) continue;
        fireTimer(*t, dt);
    }
    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updatesDirty_ = false;
    }
    size_t m = updates_.size();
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

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace engine
