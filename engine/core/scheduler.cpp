// Scheduler bookkeeping. Timers live in scheduling order, their step-time state packed in hot_; a cancelled
// timer is only marked dead and swept after the step, so callbacks may cancel anything, themselves included.
// A step sweeps hot_ once, sorts the firings it found due by due time (earliest first, then scheduling order)
// and runs them; a firing costs no allocation and no reference counting.
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {
// Intervals arrive as floats (0.1f is a little more than 0.1), so a firing due within a microsecond counts as
// due: ten steps of 0.1 s, or one step of 1 s, fire a 0.1 s timer ten times.
constexpr double kTolerance = 1e-6;

// Earlier due time first (it is further in the past at the end of the step), then scheduling order.
struct FiresFirst {
    template <typename D>
    bool operator()(const D& a, const D& b) const {
        if (a.overshoot != b.overshoot) return a.overshoot > b.overshoot;
        return a.slot < b.slot;
    }
};
// The same order for a max-heap, whose top is the firing that comes first.
struct FiresLater {
    template <typename D>
    bool operator()(const D& a, const D& b) const {
        return FiresFirst()(b, a);
    }
};
}  // namespace

void Scheduler::schedule(const void* target, const std::string& key, float interval, Callback fn,
                         unsigned repeat, float delay, bool paused, Node* keepAlive) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) {
        Timer* t = it->second;
        t->interval = static_cast<double>(std::max(0.0f, interval));
        Hot& h = hot_[t->slot];
        if (h.delayDone) {
            h.wait = t->interval;
            h.everyFrame = h.wait <= 0.0;
        }
        return;
    }
    if (paused) pauseTarget(target);
    auto t =
        std::make_unique<Timer>(Timer{std::move(fn), keepAlive, static_cast<double>(std::max(0.0f, interval)),
                                      static_cast<double>(delay), static_cast<uint32_t>(hot_.size()), key});
    bool delayDone = delay <= 0.0f;
    hot_.push_back({0.0, delayDone ? t->interval : t->delay, target, t.get(), repeat,
                    isTargetPaused(target) ? State::kPaused : State::kRunning, delayDone,
                    delayDone && t->interval <= 0.0});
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
    if (h.state == State::kDead) return;
    h.state = State::kDead;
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
        if (h.target == target && h.state != State::kDead)
            h.state = paused ? State::kPaused : State::kRunning;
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

void Scheduler::keepIfFiring(const std::shared_ptr<Node>& removed) {
    if (!firing_ || !removed) return;
    for (const Node* n = firing_; n; n = n->getParent()) {
        if (n == removed.get()) {
            held_.push_back(removed);
            return;
        }
    }
}

inline void Scheduler::runCallback(const Callback& fn, Node* keepAlive, float dt) {
    Node* outer = firing_;
    firing_ = keepAlive;
    fn(dt);
    firing_ = outer;
    if (!outer && !held_.empty()) {
        // The nodes the callback removed go now; their destructors may cancel more timers.
        std::vector<std::shared_ptr<Node>> gone = std::move(held_);
        held_.clear();
    }
}

void Scheduler::queueAgain(uint32_t slot) {
    const Hot& h = hot_[slot];
    again_.push_back({h.elapsed - h.wait, slot});
    std::push_heap(again_.begin(), again_.end(), FiresLater());
}

void Scheduler::fire(uint32_t slot) {
    Hot& h = hot_[slot];
    Timer* t = h.timer;
    bool perFrame = h.everyFrame;
    float passed;
    if (perFrame) {
        passed = static_cast<float>(h.elapsed);
        h.elapsed = 0;
    } else {
        passed = static_cast<float>(h.wait);
        h.elapsed -= h.wait;
        h.delayDone = true;
        h.wait = t->interval;
        h.everyFrame = h.wait <= 0.0;
    }
    // The last firing retires the timer first, so its callback may schedule the same key afresh.
    if (h.left != kRepeatForever) {
        if (h.left == 0) {
            kill(slot);
        } else {
            --h.left;
        }
    }
    runCallback(t->fn, t->keepAlive, passed);
    if (perFrame) return;
    // The callback may have appended timers (moving hot_); slots stay put until the step is over.
    const Hot& after = hot_[slot];
    if (after.state == State::kRunning && after.elapsed + kTolerance >= after.wait) queueAgain(slot);
}

void Scheduler::update(float dt) {
    // Timers made during this step (by callbacks) are appended and start counting with the next step.
    again_.clear();
    const uint32_t n = static_cast<uint32_t>(hot_.size());
    if (due_.size() < n) {
        timed_.resize(n);
        everyFrame_.resize(n);
        due_.resize(n);
    }
    // Filled through raw pointers: at most one firing per timer.
    Due* timed = timed_.data();
    Due* everyFrame = everyFrame_.data();
    Hot* hot = hot_.data();
    const double step = static_cast<double>(dt);
    for (uint32_t i = 0; i < n; ++i) {
        Hot& h = hot[i];
        if (h.state != State::kRunning) continue;
        h.elapsed += step;
        if (h.everyFrame) {
            *everyFrame++ = {0.0, i};  // every-frame timers fire once, at the end of the step
        } else if (h.elapsed + kTolerance >= h.wait) {
            *timed++ = {h.elapsed - h.wait, i};
        }
    }
    std::sort(timed_.data(), timed, FiresFirst());
    const Due* dueEnd =
        std::merge(timed_.data(), timed, everyFrame_.data(), everyFrame, due_.data(), FiresFirst());
    const size_t dueCount = static_cast<size_t>(dueEnd - due_.data());
    // Firings come from the sorted sweep and from the heap of repeats, whichever is due first.
    for (size_t next = 0;;) {
        uint32_t slot;
        if (!again_.empty() && (next == dueCount || FiresFirst()(again_.front(), due_[next]))) {
            std::pop_heap(again_.begin(), again_.end(), FiresLater());
            slot = again_.back().slot;
            again_.pop_back();
        } else if (next < dueCount) {
            slot = due_[next++].slot;
        } else {
            break;
        }
        const Hot& h = hot_[slot];
        if (h.state != State::kRunning) continue;
        if (!h.everyFrame && h.elapsed + kTolerance < h.wait) continue;  // interval grew
        fire(slot);
    }

    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updatesDirty_ = false;
    }
    // Updates are only dropped from the list after the loop, so each stays put while it runs.
    const size_t m = updates_.size();
    for (size_t i = 0; i < m && i < updates_.size(); ++i) {
        const Update* u = updates_[i].get();
        if (u->dead || isTargetPaused(u->target)) continue;
        runCallback(u->fn, u->keepAlive, dt);
    }
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    size_t out = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        if (hot_[i].state == State::kDead) continue;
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
