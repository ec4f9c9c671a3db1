// Scheduler bookkeeping. Timers live in scheduling order, their step-time state packed in hot_; a cancelled
// timer is only marked dead and swept after the step, so callbacks may cancel anything, themselves included.
// Within a step, the firings that fall due are taken from a heap ordered by due time (earliest first, then
// scheduling order).
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {
// Intervals arrive as floats (0.1f is a little more than 0.1), so a firing due within a microsecond counts as
// due: ten steps of 0.1 s, or one step of 1 s, fire a 0.1 s timer ten times.
constexpr double kTolerance = 1e-6;

struct FiresLater {
    template <typename D>
    bool operator()(const D& a, const D& b) const {
        if (a.overshoot != b.overshoot) return a.overshoot < b.overshoot;
        return a.order > b.order;
    }
};

std::shared_ptr<Node> hold(Node* node) {
    return node ? node->weak_from_this().lock() : nullptr;
}
}  // namespace

void Scheduler::schedule(const void* target, const std::string& key, float interval, Callback fn,
                         unsigned repeat, float delay, bool paused, Node* keepAlive) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) {
        Timer* t = it->second;
        t->interval = std::max(0.0f, interval);
        Hot& h = hot_[t->slot];
        if (h.delayDone) h.wait = t->interval;
        return;
    }
    if (paused) pauseTarget(target);
    auto t = std::make_unique<Timer>(Timer{target, keepAlive, key, std::max(0.0f, interval),
                                           static_cast<double>(delay), repeat, 0, nextOrder_++, std::move(fn),
                                           static_cast<uint32_t>(hot_.size())});
    bool delayDone = delay <= 0.0f;
    hot_.push_back(
        {0.0, delayDone ? t->interval : t->delay, target, t.get(), delayDone, isTargetPaused(target), false});
    byKey_[{target, key}] = t.get();
    ++timersOf_[target];
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, float delay, Callback fn,
                             bool paused, Node* keepAlive) {
    schedule(target, key, delay, std::move(fn), 0, 0.0f, paused, keepAlive);
}

void Scheduler::kill(uint32_t slot) {
    Hot& h = hot_[slot];
    if (h.dead) return;
    h.dead = true;
    byKey_.erase({h.target, h.timer->key});
    auto it = timersOf_.find(h.target);
    if (it != timersOf_.end() && --it->second == 0) timersOf_.erase(it);
    needsCompact_ = true;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) kill(it->second->slot);
}

void Scheduler::unscheduleAll(const void* target) {
    if (timersOf_.count(target)) {
        for (uint32_t i = 0; i < hot_.size(); ++i) {
            if (hot_[i].target == target) kill(i);
        }
    }
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return byKey_.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn, bool paused, Node* keepAlive) {
    unscheduleUpdate(target);
    auto u = std::make_shared<Update>(Update{target, keepAlive, priority, nextOrder_++, std::move(fn)});
    updates_.push_back(u);
    updateByTarget_[target] = u;
    updatesDirty_ = true;
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = updateByTarget_.find(target);
    if (it == updateByTarget_.end()) return;
    it->second->dead = true;
    updateByTarget_.erase(it);
    needsCompact_ = true;
}

void Scheduler::setPaused(const void* target, bool paused) {
    if (!timersOf_.count(target)) return;
    for (Hot& h : hot_) {
        if (h.target == target) h.paused = paused;
    }
}

void Scheduler::pauseTarget(const void* target) {
    if (paused_.insert(target).second) setPaused(target, true);
}

void Scheduler::resumeTarget(const void* target) {
    if (paused_.erase(target)) setPaused(target, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return !paused_.empty() && paused_.count(target) != 0;
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAll(target);
    paused_.erase(target);
}

void Scheduler::pushIfDue(uint32_t slot) {
    const Hot& h = hot_[slot];
    bool perFrame = h.delayDone && h.wait <= 0.0;
    if (perFrame || h.elapsed + kTolerance >= h.wait) {
        // Every-frame timers fire once, at the end of the step.
        due_.push_back({perFrame ? 0.0 : h.elapsed - h.wait, h.timer->order, slot});
        std::push_heap(due_.begin(), due_.end(), FiresLater());
    }
}

void Scheduler::fire(uint32_t slot) {
    Hot& h = hot_[slot];
    Timer* t = h.timer;
    bool perFrame = h.delayDone && h.wait <= 0.0;
    float passed;
    if (perFrame) {
        passed = static_cast<float>(h.elapsed);
        h.elapsed = 0;
    } else {
        passed = static_cast<float>(h.wait);
        h.elapsed -= h.wait;
        h.delayDone = true;
        h.wait = t->interval;
    }
    ++t->fired;
    // The last firing retires the timer first, so its callback may schedule the same key afresh.
    if (t->repeat != kRepeatForever && t->fired > t->repeat) kill(slot);
    std::shared_ptr<Node> keep = hold(t->keepAlive);
    t->fn(passed);
    // The callback may have appended timers (moving hot_); slots stay put until the step is over.
    const Hot& after = hot_[slot];
    if (!after.dead && !perFrame && !after.paused) pushIfDue(slot);
}

void Scheduler::update(float dt) {
    // Timers made during this step (by callbacks) are appended and start counting with the next step.
    due_.clear();
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    for (uint32_t i = 0; i < n; ++i) {
        Hot& h = hot_[i];
        if (h.dead || h.paused) continue;
        h.elapsed += dt;
        if (h.elapsed + kTolerance >= h.wait || (h.delayDone && h.wait <= 0.0)) pushIfDue(i);
    }
    while (!due_.empty()) {
        std::pop_heap(due_.begin(), due_.end(), FiresLater());
        uint32_t slot = due_.back().slot;
        due_.pop_back();
        const Hot& h = hot_[slot];
        if (h.dead || h.paused) continue;
        if (!(h.delayDone && h.wait <= 0.0) && h.elapsed + kTolerance < h.wait) continue;  // interval grew
        fire(slot);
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
        std::shared_ptr<Node> keep = hold(u->keepAlive);
        u->fn(dt);
    }
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    size_t out = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        if (hot_[i].dead) continue;
        if (out != i) {
            hot_[out] = hot_[i];
            timers_[out] = std::move(timers_[i]);
        }
        timers_[out]->slot = static_cast<uint32_t>(out);
        ++out;
    }
    hot_.resize(out);
    timers_.resize(out);
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->dead; }),
                   updates_.end());
    needsCompact_ = false;
}

size_t Scheduler::timerCount() const {
    return byKey_.size();
}

}  // namespace engine
