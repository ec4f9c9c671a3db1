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
struct FlatGlide;

// The progress of a timed action at a time before its end: below 1 however the division rounds, so only the
// step that finishes the action ever gives 1.
inline float progressBeforeEnd(float time, float inverseDuration) {
    constexpr float kBelowOne = 0.99999994f;  // the float just below 1
    float t = time * inverseDuration;
    return t <= 0.0f ? 0.0f : t < kBelowOne ? t : kBelowOne;
}

// a + delta * t, clamped and rounded to the nearest byte.
inline uint8_t byteAlong(float a, float delta, float t) {
    float v = a + delta * t;
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);  // rounded to nearest
}

// a + (b - a) * t, clamped and rounded to the nearest byte.
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return byteAlong(static_cast<float>(a), static_cast<float>(b) - static_cast<float>(a), t);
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
    // Fills glide for the chain's next frames where they can be common ones, else sets its mode to kNone.
    void prepare(FlatGlide& glide) const;
    // Takes back the time glide kept and sets its mode to kNone.
    void absorb(FlatGlide& glide);
    // The step glide could not take (a part ends or starts): takes its time back, steps, and fills it again.
    // True when the chain has finished.
    bool stepPast(FlatGlide& glide, Node* target, float dt);

  private:
    void start(uint32_t i, Node* target);
    bool glide(uint32_t i, Node* target, float dt);
    bool passOn(FlatGlide& glide, Node* target, float dt);
    bool stepFull(Node* target, float dt);
    void stepTimed(uint32_t i, Node* target, float dt);
    void update(uint32_t i, Node* target, float t);
    void enter(uint32_t i, uint32_t index);

    std::vector<FlatStep> steps_;
    uint32_t timedRoot_ = 0;  // the outermost timed action: 1 under a repeat forever, else 0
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
        return true;
    }
    if (!s.isTween()) return false;
    s.elapsed = elapsed;
    s.apply(target, t);
    return true;
}

// A tween other than a tint as a line: the property is base + delta * t (per axis for a position or a
// scale). The deltas are the differences the tween would take each frame, so the values are the same to the
// bit.
struct FlatLine {
    float base[2] = {0, 0}, delta[2] = {0, 0};
    // Takes the line of tween s; false for a tint, which has three channels.
    bool take(const FlatStep& s);
    // Sets the property of a tween of kind for progress t.
    void apply(FlatStep::Kind kind, Node* target, float t) const;
};

// What the common frame of a flat chain reads, kept beside its node by the manager so that frame touches no
// record of the chain: the outermost timed action's clock and, when that is a sequence, the window of its
// running tween. While it is in use (mode not kNone) its elapsed time is the chain's, and the record's is
// stale until ActionProgram::absorb writes it back.
struct FlatGlide {
    enum Mode : uint8_t { kNone, kTween, kSequenceTween };
    Mode mode = kNone;
    FlatStep::Kind kind = FlatStep::kDelay;  // the tween's
    float elapsed = 0, duration = 0, inverseDuration = 0;
    float windowStart = 0, windowEnd = 0, childInverseDuration = 0;  // a sequence's running tween
    FlatLine line;
    // Moves on by dt as ActionProgram::glide does; false, changing nothing, when the frame is not a common
    // one.
    bool advance(Node* target, float dt);
};

inline bool FlatLine::take(const FlatStep& s) {
    const FlatStep::TweenState& tw = s.tween;
    switch (s.kind) {
        case FlatStep::kMoveTo: {
            Vec2 d = Vec2{tw.to[0], tw.to[1]} - Vec2{tw.from[0], tw.from[1]};
            *this = {{tw.from[0], tw.from[1]}, {d.x, d.y}};
            return true;
        }
        case FlatStep::kMoveBy:
            *this = {{tw.from[0], tw.from[1]}, {tw.to[0], tw.to[1]}};
            return true;
        case FlatStep::kScaleTo:
        case FlatStep::kScaleBy:
            *this = {{tw.from[0], tw.from[1]}, {tw.to[0] - tw.from[0], tw.to[1] - tw.from[1]}};
            return true;
        case FlatStep::kRotateTo:
            *this = {{tw.from[0], 0}, {tw.extra[0], 0}};
            return true;
        case FlatStep::kRotateBy:
        case FlatStep::kOrbit:
            *this = {{tw.from[0], 0}, {tw.to[0], 0}};
            return true;
        case FlatStep::kFadeTo: {
            float a = static_cast<uint8_t>(tw.from[0]), b = static_cast<uint8_t>(tw.to[0]);
            *this = {{a, 0}, {b - a, 0}};
            return true;
        }
        case FlatStep::kDelay:
            *this = {};
            return true;
        default:  // a tint; the others are not tweens
            return false;
    }
}

inline void FlatLine::apply(FlatStep::Kind kind, Node* target, float t) const {
    switch (kind) {
        case FlatStep::kMoveTo:
        case FlatStep::kMoveBy:
            target->setPosition(Vec2{base[0], base[1]} + Vec2{delta[0], delta[1]} * t);
            break;
        case FlatStep::kScaleTo:
        case FlatStep::kScaleBy:
            target->setScaleX(base[0] + delta[0] * t);
            target->setScaleY(base[1] + delta[1] * t);
            break;
        case FlatStep::kRotateTo:
        case FlatStep::kRotateBy:
            target->setRotation(base[0] + delta[0] * t);
            break;
        case FlatStep::kFadeTo:
            target->setOpacity(byteAlong(base[0], delta[0], t));
            break;
        case FlatStep::kOrbit:
            target->setOrbitAngle(base[0] + delta[0] * t);
            break;
        default:  // a delay changes nothing
            break;
    }
}

inline void FlatStep::apply(Node* target, float t) const {
    if (kind == kTintTo) {
        auto byte = [&](int k) {
            return lerpByte(static_cast<uint8_t>(tween.from[k]), static_cast<uint8_t>(tween.to[k]), t);
        };
        target->setColor({byte(0), byte(1), byte(2)});
        return;
    }
    FlatLine line;
    if (line.take(*this)) line.apply(kind, target, t);
}

inline bool FlatGlide::advance(Node* target, float dt) {
    float e = elapsed + dt;
    if (e >= duration) return false;
    float t = progressBeforeEnd(e, inverseDuration);
    if (mode == kSequenceTween) {
        float now = t * duration;  // t is below 1 here
        if (now >= windowEnd) return false;
        t = progressBeforeEnd(now - windowStart, childInverseDuration);
    }
    elapsed = e;
    line.apply(kind, target, t);
    return true;
}

}  // namespace engine
