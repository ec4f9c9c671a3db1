// The flat form of the common action chains: tweens, delays, sequences, repeats, eases and repeat forever,
// laid out as one array of small records (one per action, in preorder) and stepped by a switch instead of
// virtual calls. The arithmetic is the action classes' own, in the same order, so a chain run flat gives the
// same values to the bit as the same chain stepping itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Action;
class FiniteTimeAction;

// The progress of a timed action at a time before its end: below 1 however the division rounds, so only the
// step that finishes the action ever gives 1.
inline float progressBeforeEnd(float time, float inverseDuration) {
    constexpr float kBelowOne = 0.99999994f;  // the float just below 1
    float t = time * inverseDuration;
    return t <= 0.0f ? 0.0f : t < kBelowOne ? t : kBelowOne;
}

// a + (b - a) * t, clamped and rounded to the nearest byte.
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);  // rounded to nearest
}

// One action of a flat chain: what every timed action keeps, then what its kind keeps.
struct alignas(64) FlatStep {
    // The tweens come first, up to kDelay; then the actions that hold others.
    enum Kind : uint8_t {
        kMoveTo,
        kMoveBy,
        kScaleTo,
        kScaleBy,
        kRotateTo,
        kRotateBy,
        kFadeTo,
        kTintTo,
        kOrbit,
        kDelay,
        kSequence,
        kRepeat,
        kRepeatForever,
        kEaseIn,
        kEaseOut,
        kEaseInOut,
    };
    struct SequenceState {
        uint32_t children;
        uint32_t running;  // which child runs (children: all done)
        uint32_t child;    // the running child's record
        float windowStart, windowEnd;
    };
    struct RepeatState {
        uint32_t times, completed;
    };
    struct TweenState {
        float from[3], to[3];
        float extra[2];  // scale by: the factors; rotate to: the turn
    };

    // A record for a timed action of the given kind, its duration taken from the action.
    static FlatStep timed(Kind kind, const FiniteTimeAction& action);
    bool isTween() const { return kind <= kDelay; }
    // A tween's update(t): sets the node's property for progress t.
    void apply(Node* target, float t) const;
    float progressAt(float time) const { return progressBeforeEnd(time, inverseDuration); }

    Kind kind;
    bool started = false;
    bool childStarted = false;  // sequence: the running child has begun
    bool childTween = false;    // sequence: ... and it is a tween
    uint16_t size = 1;          // records in this action's subtree, its own included
    float duration = 0, inverseDuration = 0, elapsed = 0;
    float end = 0;  // the end of this action within the sequence it belongs to
    union {
        SequenceState sequence;
        RepeatState repeat;
        TweenState tween;
        float rate;  // eases
    };
};

// A running chain in flat form. Empty when some action of the tree has no flat form; the tree then steps
// itself.
class ActionProgram {
  public:
    // The flat form of action's tree, or an empty program.
    static ActionProgram compile(const Action& action);
    bool empty() const { return steps_.empty(); }
    // Begins the chain on target, as running the action does.
    void start(Node* target);
    // Advances by dt seconds; true when the chain has finished.
    bool step(Node* target, float dt) { return !glide(timedRoot_, target, dt) && stepFull(target, dt); }
    // The records a step reads first and the tween it reached last, for fetching ahead.
    const void* head() const { return steps_.data() + timedRoot_; }
    const void* hot() const { return steps_.data() + hot_; }

  private:
    void start(uint32_t i, Node* target);
    bool glide(uint32_t i, Node* target, float dt);
    bool stepFull(Node* target, float dt);
    void stepTimed(uint32_t i, Node* target, float dt);
    void update(uint32_t i, Node* target, float t);
    void enter(uint32_t i, uint32_t index);

    std::vector<FlatStep> steps_;
    uint32_t timedRoot_ = 0;  // the outermost timed action: 1 under a repeat forever, else 0
    uint32_t hot_ = 0;
};

// The common frame, in one piece: a tween, or the running tween of a sequence, moves on without finishing.
// Anything else (a part ends, a child starts, another kind of action) leaves everything as it was and
// returns false, for the full path to take the step. The arithmetic is the full path's.
inline bool ActionProgram::glide(uint32_t i, Node* target, float dt) {
    FlatStep& s = steps_[i];
    float elapsed = s.elapsed + dt;
    if (elapsed >= s.duration) return false;
    float t = s.progressAt(elapsed);
    if (s.kind == FlatStep::kSequence) {
        const FlatStep::SequenceState& q = s.sequence;
        if (!s.childTween) return false;
        float now = t * s.duration;  // t is below 1 here
        if (now >= q.windowEnd) return false;
        const FlatStep& c = steps_[q.child];
        s.elapsed = elapsed;
        c.apply(target, c.progressAt(now - q.windowStart));
        hot_ = q.child;
        return true;
    }
    if (!s.isTween()) return false;
    s.elapsed = elapsed;
    s.apply(target, t);
    hot_ = i;
    return true;
}

inline void FlatStep::apply(Node* target, float t) const {
    const TweenState& tw = tween;
    switch (kind) {
        case kMoveTo: {
            Vec2 from{tw.from[0], tw.from[1]}, to{tw.to[0], tw.to[1]};
            target->setPosition(from + (to - from) * t);
            break;
        }
        case kMoveBy: {
            Vec2 from{tw.from[0], tw.from[1]}, delta{tw.to[0], tw.to[1]};
            target->setPosition(from + delta * t);
            break;
        }
        case kScaleTo:
        case kScaleBy:
            target->setScaleX(tw.from[0] + (tw.to[0] - tw.from[0]) * t);
            target->setScaleY(tw.from[1] + (tw.to[1] - tw.from[1]) * t);
            break;
        case kRotateTo:
            target->setRotation(tw.from[0] + tw.extra[0] * t);
            break;
        case kRotateBy:
            target->setRotation(tw.from[0] + tw.to[0] * t);
            break;
        case kFadeTo:
            target->setOpacity(lerpByte(static_cast<uint8_t>(tw.from[0]), static_cast<uint8_t>(tw.to[0]), t));
            break;
        case kTintTo: {
            auto byte = [&](int k) {
                return lerpByte(static_cast<uint8_t>(tw.from[k]), static_cast<uint8_t>(tw.to[k]), t);
            };
            target->setColor({byte(0), byte(1), byte(2)});
            break;
        }
        case kOrbit:
            target->setOrbitAngle(tw.from[0] + tw.to[0] * t);
            break;
        default:  // a delay changes nothing; the others are not tweens
            break;
    }
}

}  // namespace engine
