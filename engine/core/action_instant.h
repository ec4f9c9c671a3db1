// Actions that happen at once: call a function, remove the node, show, hide, place, flip.
#pragma once

#include <functional>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

class InstantAction : public FiniteTimeAction {
  public:
    InstantAction() : FiniteTimeAction(0) {}
    void update(float t) override;
    // Runs once when the action completes.
    virtual void execute() = 0;

  private:
    bool executed_ = false;

  public:
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        executed_ = false;
    }
};

// Calls a function. When the call finishes the action being run, that action is already off the node's list.
class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    void execute() override;
    ActionPtr clone() const override { return create(fn_); }

  private:
    std::function<void()> fn_;
};

class RemoveSelf : public InstantAction {
  public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) {
        return std::make_shared<RemoveSelf>(cleanup);
    }
    void execute() override;
    ActionPtr clone() const override { return create(cleanup_); }

  private:
    bool cleanup_;
};

class Show : public InstantAction {
  public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void execute() override;
    ActionPtr clone() const override { return create(); }
};

class Hide : public InstantAction {
  public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void execute() override;
    ActionPtr clone() const override { return create(); }
};

class Place : public InstantAction {
  public:
    explicit Place(Vec2 p) : pos_(p) {}
    static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    void execute() override;
    ActionPtr clone() const override { return create(pos_); }

  private:
    Vec2 pos_;
};

// Flips a frame-showing node horizontally.
class FlipX : public InstantAction {
  public:
    explicit FlipX(bool flip) : flip_(flip) {}
    static std::shared_ptr<FlipX> create(bool flip) { return std::make_shared<FlipX>(flip); }
    void execute() override;
    ActionPtr clone() const override { return create(flip_); }

  private:
    bool flip_;
};

}  // namespace engine
