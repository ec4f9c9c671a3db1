// Touch dispatch in priority order, with claims, swallowing and deferred registration.
#include "engine/core/touch_dispatcher.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::addTargeted(const void* owner, int priority, bool swallows,
                                  TargetedTouchHandler handler) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->priority = priority;
    e->order = nextOrder_++;
    e->targeted = true;
    e->swallows = swallows;
    e->targetedHandler = std::move(handler);
    if (dispatching_) {
        pendingAdds_.push_back(e);
    } else {
        entries_.push_back(e);
        dirty_ = true;
    }
}

void TouchDispatcher::addStandard(const void* owner, int priority, StandardTouchHandler handler) {
    auto e = std::make_shared<Entry>();
    e->owner = owner;
    e->priority = priority;
    e->order = nextOrder_++;
    e->targeted = false;
    e->swallows = false;
    e->standardHandler = std::move(handler);
    if (dispatching_) {
        pendingAdds_.push_back(e);
    } else {
        entries_.push_back(e);
        dirty_ = true;
    }
}

void TouchDispatcher::remove(const void* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) e->dead = true;
    }
    for (auto& e : pendingAdds_) {
        if (e->owner == owner) e->dead = true;
    }
    if (!dispatching_) applyPending();
}

bool TouchDispatcher::hasHandler(const void* owner) const {
    auto match = [owner](const auto& e) { return e->owner == owner && !e->dead; };
    return std::any_of(entries_.begin(), entries_.end(), match) ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), match);
}

void TouchDispatcher::setPriority(const void* owner, int priority) {
    for (auto& e : entries_) {
        if (e->owner == owner) e->priority = priority;
    }
    for (auto& e : pendingAdds_) {
        if (e->owner == owner) e->priority = priority;
    }
    dirty_ = true;
}

void TouchDispatcher::sortEntries() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        if (a->targeted != b->targeted) return a->targeted;
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order > b->order;
    });
    dirty_ = false;
}

void TouchDispatcher::applyPending() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
    for (auto& e : pendingAdds_) {
        if (!e->dead) entries_.push_back(e);
    }
    if (!pendingAdds_.empty()) dirty_ = true;
    pendingAdds_.clear();
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
    if (dirty_) sortEntries();

    std::vector<Touch*> touches;
    for (const auto& [id, p] : points) {
        auto it = touches_.find(id);
        if (phase == Phase::Began) {
            swallowed_.erase(id);
            Touch t;
            t.id = id;
            t.location = t.previousLocation = t.startLocation = p;
            it = touches_.insert_or_assign(id, t).first;
        } else {
            if (it == touches_.end()) continue;  // a move or end of a touch we never saw begin
            it->second.previousLocation = it->second.location;
            it->second.location = p;
        }
        touches.push_back(&it->second);
    }
    if (touches.empty()) return;

    ++dispatching_;
    // Keep the current list alive even if handlers change it.
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    std::vector<Touch*> remaining = touches;

    for (auto& e : snapshot) {
        if (!e->targeted) continue;
        for (auto it = remaining.begin(); it != remaining.end();) {
            if (e->dead) break;
            Touch& t = **it;
            bool claimedHere = false;
            if (phase == Phase::Began) {
                if (e->targetedHandler.began && e->targetedHandler.began(t)) {
                    if (!e->dead) e->claimed.insert(t.id);
                    claimedHere = true;
                }
            } else if (e->claimed.count(t.id)) {
                claimedHere = true;
                if (phase == Phase::Moved) {
                    if (e->targetedHandler.moved) e->targetedHandler.moved(t);
                } else {
                    e->claimed.erase(t.id);
                    auto& fn =
                        phase == Phase::Ended ? e->targetedHandler.ended : e->targetedHandler.cancelled;
                    if (fn) fn(t);
                }
            }
            if (claimedHere && e->swallows) {
                if (phase == Phase::Began) swallowed_.insert(t.id);
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
        if (remaining.empty()) break;
    }
    if (phase != Phase::Began) {
        // Swallowed touches whose claimer has gone reach nobody else.
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [this](const Touch* t) { return swallowed_.count(t->id) != 0; }),
                        remaining.end());
    }

    if (!remaining.empty()) {
        for (auto& e : snapshot) {
            if (e->targeted || e->dead) continue;
            const StandardTouchHandler& h = e->standardHandler;
            switch (phase) {
                case Phase::Began:
                    if (h.began) h.began(remaining);
                    break;
                case Phase::Moved:
                    if (h.moved) h.moved(remaining);
                    break;
                case Phase::Ended:
                    if (h.ended) h.ended(remaining);
                    break;
                case Phase::Cancelled:
                    if (h.cancelled) h.cancelled(remaining);
                    break;
            }
        }
    }
    --dispatching_;

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (const auto& [id, p] : points) {
            touches_.erase(id);
            swallowed_.erase(id);
        }
    }
    if (!dispatching_) applyPending();
}

}  // namespace engine
