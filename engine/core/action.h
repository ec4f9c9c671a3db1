// The action base classes and the manager that steps every running action once per frame.
#pragma once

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
    virtual void stop() { target_ = nullptr; }
    // A fresh copy that can run on another node.
    virtual std::shared_ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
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
    virtual void update(float t) = 0;

protected:
    float duration_;
    float elapsed_ = 0;
    bool started_ = false;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

// Steps the actions of every target in the order the targets first got one. A finished action is removed
// before the callbacks it triggered run, so they may start new actions with the same tag or remove the node.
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

    // Defers fn until the action being stepped has been dealt with; runs it at once outside a step.
    static void deferCallback(std::function<void()> fn);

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
    bool needsCompact_ = false;
};

}  // namespace engine
