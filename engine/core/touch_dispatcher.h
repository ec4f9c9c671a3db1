// Touch dispatch: targeted handlers (one touch each, claimed on began, optionally swallowed) are asked first,
// then standard handlers receive every touch nobody swallowed. Lower priority numbers go first; among equal
// priorities the handler registered last is asked first. Registrations made during a dispatch take effect
// after it; a handler removed during a dispatch is never called again, and the others are still asked. A
// touch swallowed when it began stays hidden from the other handlers until it ends, even if its claimer goes
// away.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/touch.h"

namespace engine {

struct TargetedTouchHandler {
    std::function<bool(Touch&)> began = {};  // return true to claim the touch
    std::function<void(Touch&)> moved = {};
    std::function<void(Touch&)> ended = {};
    std::function<void(Touch&)> cancelled = {};
};

struct StandardTouchHandler {
    std::function<void(const std::vector<Touch*>&)> began = {};
    std::function<void(const std::vector<Touch*>&)> moved = {};
    std::function<void(const std::vector<Touch*>&)> ended = {};
    std::function<void(const std::vector<Touch*>&)> cancelled = {};
};

class TouchDispatcher {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addTargeted(const void* owner, int priority, bool swallows, TargetedTouchHandler handler);
    void addStandard(const void* owner, int priority, StandardTouchHandler handler);
    // Removes every handler of the owner.
    void remove(const void* owner);
    bool hasHandler(const void* owner) const;
    void setPriority(const void* owner, int priority);

    // Entry points for hosts and tests: one event with one or more touches (id, design-space location).
    void dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& points);
    void touchBegan(int id, Vec2 p) { dispatch(Phase::Began, {{id, p}}); }
    void touchMoved(int id, Vec2 p) { dispatch(Phase::Moved, {{id, p}}); }
    void touchEnded(int id, Vec2 p) { dispatch(Phase::Ended, {{id, p}}); }
    void touchCancelled(int id, Vec2 p) { dispatch(Phase::Cancelled, {{id, p}}); }

    // Touches currently down.
    size_t activeTouchCount() const { return touches_.size(); }

  private:
    struct Entry {
        const void* owner;
        int priority;
        uint64_t order;
        bool targeted;
        bool swallows;
        TargetedTouchHandler targetedHandler;
        StandardTouchHandler standardHandler;
        std::set<int> claimed;
        bool dead = false;
    };
    void sortEntries();
    void applyPending();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> pendingAdds_;
    std::map<int, Touch> touches_;
    std::set<int> swallowed_;  // ids of touches down that a swallowing handler claimed
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
