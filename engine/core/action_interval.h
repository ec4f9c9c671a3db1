// Timed tweens of a node's properties: move, scale, rotate, fade, tint, delay and the orbit-camera turn.
#pragma once

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace engine {

class MoveTo : public FiniteTimeAction {
  public:
    MoveTo(float d, Vec2 to) : FiniteTimeAction(d), to_(to) {}
    static std::shared_ptr<MoveTo> create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    Vec2 from_, to_;
};

class MoveBy : public FiniteTimeAction {
  public:
    MoveBy(float d, Vec2 delta) : FiniteTimeAction(d), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta) { return std::make_shared<MoveBy>(d, delta); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, delta_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    Vec2 from_, delta_;
};

class ScaleTo : public FiniteTimeAction {
  public:
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), toX_(sx), toY_(sy) {}
    static std::shared_ptr<ScaleTo> create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::make_shared<ScaleTo>(d, sx, sy);
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, toX_, toY_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  protected:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ScaleTo {
  public:
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    static std::shared_ptr<ScaleBy> create(float d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) {
        return std::make_shared<ScaleBy>(d, sx, sy);
    }
    void startWithTarget(Node* t) override;
    ActionPtr clone() const override { return create(duration_, byX_, byY_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    float byX_, byY_;
};

class RotateTo : public FiniteTimeAction {
  public:
    RotateTo(float d, float degrees) : FiniteTimeAction(d), to_(degrees) {}
    static std::shared_ptr<RotateTo> create(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    float from_ = 0, to_, diff_ = 0;
};

class RotateBy : public FiniteTimeAction {
  public:
    RotateBy(float d, float degrees) : FiniteTimeAction(d), by_(degrees) {}
    static std::shared_ptr<RotateBy> create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, by_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    float from_ = 0, by_;
};

class FadeTo : public FiniteTimeAction {
  public:
    FadeTo(float d, uint8_t opacity) : FiniteTimeAction(d), to_(opacity) {}
    static std::shared_ptr<FadeTo> create(float d, uint8_t o) { return std::make_shared<FadeTo>(d, o); }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    uint8_t from_ = 255, to_;
};

struct FadeIn {
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float d) { return FadeTo::create(d, 0); }
};

class TintTo : public FiniteTimeAction {
  public:
    TintTo(float d, Color3B to) : FiniteTimeAction(d), to_(to) {}
    static std::shared_ptr<TintTo> create(float d, Color3B c) { return std::make_shared<TintTo>(d, c); }
    static std::shared_ptr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b) {
        return create(d, Color3B{r, g, b});
    }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ActionPtr clone() const override { return create(duration_, to_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    Color3B from_, to_;
};

class DelayTime : public FiniteTimeAction {
  public:
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
    void update(float) override {}
    ActionPtr clone() const override { return create(duration_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;
};

// A camera orbiting the node, drawn in 2D as a horizontal squash by the cosine of the turn angle.
class OrbitCamera : public FiniteTimeAction {
  public:
    OrbitCamera(float d, float angleZ, float deltaAngleZ)
        : FiniteTimeAction(d), angle_(angleZ), delta_(deltaAngleZ) {}
    // Radius, radius change and the x-angle pair are accepted for familiarity; a 2D squash ignores them.
    static std::shared_ptr<OrbitCamera> create(float d, float radius, float deltaRadius, float angleZ,
                                               float deltaAngleZ, float angleX = 0, float deltaAngleX = 0) {
        (void)radius, (void)deltaRadius, (void)angleX, (void)deltaAngleX;
        return std::make_shared<OrbitCamera>(d, angleZ, deltaAngleZ);
    }
    void update(float t) override;
    ActionPtr clone() const override { return std::make_shared<OrbitCamera>(duration_, angle_, delta_); }
    bool appendFlat(std::vector<FlatStep>& out) const override;

  private:
    float angle_, delta_;
};

}  // namespace engine
