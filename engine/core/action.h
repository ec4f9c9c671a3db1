// The action base classes and the manager that steps every running action once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/action_program.h"

namespace engine {

class Node;
struct FlatStep;

// Actions start on a cache line of their own and keep what a frame reads in that line (the fields below
// first, then each tween's values), so a frame fetches one line per action.
class alignas(64) Action {
  public:
    static constexpr int kInvalidTag = -1;
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // True when step(dt) will finish the action; the manager then takes it off the target's list before the
    // step, so whatever its completion triggers sees it gone. Actions that cannot tell answer false and are
    // taken off after the step.
    virtual bool finishesWithin(float dt) const {
        (void)dt;
        return false;
    }
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another node.
    virtual std::shared_ptr<Action> clone() const = 0;
    // Appends the flat form of this action's tree (see ActionProgram); false when some action in it has
    // none, and then the tree steps itself.
    virtual bool appendFlat(std::vector<FlatStep>& out) const {
        (void)out;
        return false;
    }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    // The child a composite steps next.
    Action* hotChild_ = nullptr;
    friend class ActionManager;

  protected:
    int tag_ = kInvalidTag;
    bool endless_ = false;  // never finishes by itself (repeat forever)
};

// An action with a duration; update(t) receives the progress 0 … 1.
class FiniteTimeAction : public Action {
  public:
    explicit FiniteTimeAction(float duration)
        : duration_(duration > 0 ? duration : 0), inverseDuration_(duration > 0 ? 1.0f / duration : 0) {}
    float getDuration() const { return duration_; }
    float getInverseDuration() const { return inverseDuration_; }
    float getElapsed() const { return elapsed_; }
    void startWithTarget(Node* target) override;
    void step(float dt) final {
        elapsed_ += dt;
        update(elapsed_ >= duration_ ? 1.0f : progressAt(elapsed_));
    }
    bool isDone() const final { return elapsed_ >= duration_ && started_; }
    bool finishesWithin(float dt) const final { return started_ && elapsed_ + dt >= duration_; }
    virtual void update(float t) = 0;

    // The progress at a time before the end (see progressBeforeEnd).
    float progressAt(float time) const { return progressBeforeEnd(time, inverseDuration_); }

  protected:
    bool started_ = false;  // first: it fills the gap after the base's flag
    float duration_;
    float inverseDuration_;
    float elapsed_ = 0;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

// Steps every running action once per frame; a target's actions in the order they were run. An action that
// finishes in a step is removed from its target before the step, so the callbacks it runs may start new
// actions with the same tag, stop everything or remove the node. Actions removed and nodes released during a
// step are kept alive until the step of the current target's actions is over. An action added during a step
// is first stepped by the next. Chains with a flat form (tweens, sequences, repeats, eases: no callbacks) run
// as an ActionProgram, without virtual calls; the action object then only stands for the chain (tag, stop).
class ActionManager {
  public:
    void addAction(ActionPtr action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

    // Called by an action about to run outside code (a callback, removing its node): keeps the target alive
    // until the manager is done with the action. Does nothing outside a step.
    static void keepTargetAlive(Node* target);

  private:
    // A running action: the action, its flat form when it has one, and the step that added it.
    struct Running {
        ActionProgram program;     // empty: the action steps itself
        uint32_t addedInPass = 0;  // the manager's step that added it (0: between steps)
        ActionPtr action;
    };
    // One per target, stored by value so a frame walks them in one sweep. Most nodes run one action at a
    // time, which sits in place; removed actions leave holes until the step ends.
    struct Element {
        Node* target = nullptr;  // null: a free slot
        bool paused = false;
        bool dirty = false;    // has holes
        bool crowded = false;  // more is not empty
        Running first;
        std::vector<Running> more;
        size_t count() const { return 1 + more.size(); }
        Running& at(size_t i) { return i == 0 ? first : more[i - 1]; }
        const Running& at(size_t i) const { return i == 0 ? first : more[i - 1]; }
    };
    // What the common frame of a node running one flat chain reads, in one cache line: the node and the
    // first action's glide. Kept in an array of their own, parallel to the elements, so the sweep streams
    // through these lines and nothing else. The glide is in use (mode not kNone) only while that action is
    // a flat chain alone on the node, not paused, and was not added in the current step.
    struct alignas(64) Glider {
        Node* target = nullptr;  // the element's
        FlatGlide glide;
    };
    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void retire(uint32_t index, Running& slot);
    void markDirty(uint32_t index);
    void freeSlot(uint32_t index);
    void compact();
    void stepAction(size_t index, size_t slot, Action* a, Node* target, float dt);
    void stepProgram(size_t index, size_t slot, Node* target, float dt);
    void stepElement(size_t index, float dt, std::vector<std::shared_ptr<Node>>& kept);
    void stopDetached(const Node* target);

    std::vector<Element> elements_;
    std::vector<Glider> gliders_;  // one per element
    std::unordered_map<const Node*, uint32_t> index_;
    std::vector<uint32_t> free_;         // slots to reuse
    std::vector<uint32_t> freedInPass_;  // slots freed during a step, reusable after it
    std::vector<uint32_t> dirty_;
    std::vector<Running> retired_;  // removed during a step, freed after it
    Action* detached_ = nullptr;    // the finishing action being stepped, already off its list
    uint32_t pass_ = 0;             // steps so far (wrapping; only compared for equality)
    bool stepping_ = false;
};

}  // namespace engine
