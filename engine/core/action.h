// The action base classes and the manager that steps every running action once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Action : public std::enable_shared_from_this<Action> {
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
    virtual bool finishesWithin(float dt) const { (void)dt; return false; }
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another node.
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;

private:
    friend class ActionManager;
    uint64_t addedInPass_ = 0;  // the manager's step that added it (0: between steps)
};

// An action with a duration; update(t) receives the progress 0 … 1.
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    bool finishesWithin(float dt) const override { return started_ && elapsed_ + dt >= duration_; }
    virtual void update(float t) = 0;

protected:
    float duration_;
    float elapsed_ = 0;
    bool started_ = false;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

// Steps the actions of every target in the order the targets first got one. An action that finishes in a step
// is removed from its target before the step, so the callbacks it runs may start new actions with the same tag,
// stop everything or remove the node. Actions removed and nodes released during a step are kept alive until
// the step of the current target's actions is over. An action added during a step is first stepped by the next.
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
    struct Element {
        Node* target;
        std::vector<ActionPtr> actions;
        bool paused = false;
        bool dead = false;
    };
    Element* find(const Node* target) const;

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    void stopDetached(const Node* target);

    std::vector<ActionPtr> retired_;  // removed during a step, freed after it
    Action* detached_ = nullptr;      // the finishing action being stepped, already off its list
    uint64_t pass_ = 0;               // steps so far
    bool stepping_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
