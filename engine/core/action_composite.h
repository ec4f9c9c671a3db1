// Actions built from others: one after another, all together, a number of times, forever.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/action.h"

namespace engine {

class Sequence : public FiniteTimeAction {
  public:
    explicit Sequence(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> actions) {
        return std::make_shared<Sequence>(std::vector<FiniteActionPtr>(actions));
    }
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions) {
        return std::make_shared<Sequence>(std::move(actions));
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    void enter(size_t index);

    // The running child (the base's hotChild_) and its time window, first in the object so a frame touches
    // only its head and the child.
    FiniteTimeAction* running() const { return static_cast<FiniteTimeAction*>(hotChild_); }
    float runningStart_ = 0, runningEnd_ = 0;
    bool currentStarted_ = false;
    size_t current_ = 0;
    std::vector<FiniteActionPtr> actions_;
    std::vector<float> ends_;  // cumulative end time of each action
};

class Spawn : public FiniteTimeAction {
  public:
    explicit Spawn(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions) {
        return std::make_shared<Spawn>(std::vector<FiniteActionPtr>(actions));
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;

  private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<bool> finished_;
};

class Repeat : public FiniteTimeAction {
  public:
    Repeat(FiniteActionPtr inner, unsigned times);
    static std::shared_ptr<Repeat> create(FiniteActionPtr inner, unsigned times) {
        return std::make_shared<Repeat>(std::move(inner), times);
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    FiniteActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

class RepeatForever : public Action {
  public:
    explicit RepeatForever(FiniteActionPtr inner) : inner_(std::move(inner)), innerRaw_(inner_.get()) {
        hotChild_ = innerRaw_;
        endless_ = true;
    }
    static std::shared_ptr<RepeatForever> create(FiniteActionPtr inner) {
        return std::make_shared<RepeatForever>(std::move(inner));
    }
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    FiniteActionPtr inner_;
    FiniteTimeAction* innerRaw_;
};

}  // namespace engine
