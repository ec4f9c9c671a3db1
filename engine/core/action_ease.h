// Easing wrappers: power curves t^rate (in), their mirror 1 - (1 - t)^rate (out), and both halves (in-out).
#pragma once

#include "engine/core/action.h"

namespace engine {

class EaseAction : public FiniteTimeAction {
  public:
    EaseAction(FiniteActionPtr inner, float rate)
        : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner)), rate_(rate) {
        hotChild_ = inner_.get();
    }
    void startWithTarget(Node* t) override;
    // The curve's ends are exact whatever the rate: 0 maps to 0 and 1 to 1.
    void update(float t) override { inner_->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t)); }
    void stop() override;
    virtual float ease(float t) const = 0;

  protected:
    bool appendEase(std::vector<FlatStep>& out, uint8_t kind) const;

    FiniteActionPtr inner_;
    float rate_;
};

class EaseIn : public EaseAction {
  public:
    using EaseAction::EaseAction;
    static std::shared_ptr<EaseIn> create(FiniteActionPtr a, float rate) {
        return std::make_shared<EaseIn>(std::move(a), rate);
    }
    // The curve at t for a rate.
    static float curve(float t, float rate);
    float ease(float t) const override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;
};

class EaseOut : public EaseAction {
  public:
    using EaseAction::EaseAction;
    static std::shared_ptr<EaseOut> create(FiniteActionPtr a, float rate) {
        return std::make_shared<EaseOut>(std::move(a), rate);
    }
    // The curve at t for a rate.
    static float curve(float t, float rate);
    float ease(float t) const override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;
};

class EaseInOut : public EaseAction {
  public:
    using EaseAction::EaseAction;
    static std::shared_ptr<EaseInOut> create(FiniteActionPtr a, float rate) {
        return std::make_shared<EaseInOut>(std::move(a), rate);
    }
    // The curve at t for a rate.
    static float curve(float t, float rate);
    float ease(float t) const override;
    ActionPtr clone() const override;
    bool appendFlat(std::vector<FlatStep>& out) const override;
};

}  // namespace engine
