// Flat action chains. Each case mirrors the action class it stands for (startWithTarget, step, update), so
// the two forms stay interchangeable; the action tests run every chain both ways and compare.
#include "engine/core/action_program.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_interval.h"
#include "engine/core/node.h"

namespace engine {

FlatStep FlatStep::timed(Kind kind, const FiniteTimeAction& action) {
    FlatStep s{};
    s.kind = kind;
    s.duration = action.getDuration();
    s.inverseDuration = action.getInverseDuration();
    return s;
}

ActionProgram ActionProgram::compile(const Action& action) {
    ActionProgram p;
    if (!action.appendFlat(p.steps_)) p.steps_.clear();
    p.steps_.shrink_to_fit();
    p.timedRoot_ = !p.steps_.empty() && p.steps_[0].kind == FlatStep::kRepeatForever ? 1 : 0;
    return p;
}

void ActionProgram::prepare(FlatGlide& glide) const {
    glide.mode = FlatGlide::kNone;
    const FlatStep& s = steps_[timedRoot_];
    const FlatStep* tween = &s;
    if (s.kind == FlatStep::kSequence) {
        if (!s.childTween) return;
        tween = &steps_[s.sequence.child];
        glide.windowStart = s.sequence.windowStart;
        glide.windowEnd = s.sequence.windowEnd;
        glide.childInverseDuration = tween->inverseDuration;
    } else if (!s.isTween()) {
        return;
    }
    if (!glide.line.take(*tween)) return;
    glide.kind = tween->kind;
    glide.elapsed = s.elapsed;
    glide.duration = s.duration;
    glide.inverseDuration = s.inverseDuration;
    glide.mode = tween == &s ? FlatGlide::kTween : FlatGlide::kSequenceTween;
}

void ActionProgram::absorb(FlatGlide& glide) {
    if (glide.mode == FlatGlide::kNone) return;
    steps_[timedRoot_].elapsed = glide.elapsed;
    glide.mode = FlatGlide::kNone;
}

bool ActionProgram::stepPast(FlatGlide& glide, Node* target, float dt) {
    if (glide.mode == FlatGlide::kSequenceTween && passOn(glide, target, dt)) return false;
    absorb(glide);
    // The short path would fail here too, on the same values: straight to the full one.
    if (stepFull(target, dt)) return true;
    prepare(glide);
    return false;
}

// The most common part boundary of a glide: the sequence at the root goes from its running tween to the next
// one, or from its last tween to its first under a repeat forever, and the step ends inside that tween, which
// the glide can take. Does what the full path does on that frame, in the same order and arithmetic (the
// running tween's end, the next one's start, its progress), and fills the glide again; false, changing
// nothing, for any other frame.
bool ActionProgram::passOn(FlatGlide& glide, Node* target, float dt) {
    const uint32_t i = timedRoot_;
    FlatStep& s = steps_[i];
    FlatStep::SequenceState& q = s.sequence;
    float elapsed = glide.elapsed + dt;
    uint32_t next = q.running + 1;
    float now;
    if (elapsed < s.duration) {
        now = s.progressAt(elapsed) * s.duration;
        if (next >= q.children || now < q.windowEnd) return false;
    } else {
        // The round ends with its last part, and the repeat forever starts the next round with the time over.
        if (i != 1 || next != q.children || s.duration < q.windowEnd || s.duration <= 0) return false;
        elapsed = 0.0f + std::max(0.0f, elapsed - s.duration);
        if (elapsed >= s.duration) return false;
        now = s.progressAt(elapsed) * s.duration;
        next = 0;
    }
    const uint32_t child = next == 0 ? i + 1 : q.child + steps_[q.child].size;
    const FlatStep& c = steps_[child];
    if (!c.isTween() || c.kind == FlatStep::kTintTo || now >= c.end) return false;
    glide.line.apply(glide.kind, target, 1.0f);
    // What enter(i, next) sets, from the values at hand: the next child runs from the end of the one before.
    const float windowStart = next == 0 ? 0.0f : steps_[q.child].end;
    q.windowStart = windowStart;
    q.windowEnd = c.end;
    q.running = next;
    q.child = child;
    start(child, target);
    s.childStarted = true;
    s.childTween = true;
    glide.line.take(c);
    glide.kind = c.kind;
    glide.elapsed = elapsed;
    glide.windowStart = windowStart;
    glide.windowEnd = c.end;
    glide.childInverseDuration = c.inverseDuration;
    glide.line.apply(c.kind, target, c.progressAt(now - windowStart));
    return true;
}

void ActionProgram::start(Node* target) {
    start(0, target);
}

void ActionProgram::start(uint32_t i, Node* target) {
    FlatStep& s = steps_[i];
    if (s.kind == FlatStep::kRepeatForever) {
        start(i + 1, target);
        return;
    }
    s.elapsed = 0;
    s.started = true;
    FlatStep::TweenState& tw = s.tween;
    switch (s.kind) {
        case FlatStep::kMoveTo:
        case FlatStep::kMoveBy:
            tw.from[0] = target->getPositionX();
            tw.from[1] = target->getPositionY();
            break;
        case FlatStep::kScaleTo:
            tw.from[0] = target->getScaleX();
            tw.from[1] = target->getScaleY();
            break;
        case FlatStep::kScaleBy:
            tw.from[0] = target->getScaleX();
            tw.from[1] = target->getScaleY();
            tw.to[0] = tw.from[0] * tw.extra[0];
            tw.to[1] = tw.from[1] * tw.extra[1];
            break;
        case FlatStep::kRotateTo: {
            tw.from[0] = std::fmod(target->getRotation(), 360.0f);
            float diff = tw.to[0] - tw.from[0];
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            tw.extra[0] = diff;
            break;
        }
        case FlatStep::kRotateBy:
            tw.from[0] = target->getRotation();
            break;
        case FlatStep::kFadeTo:
            tw.from[0] = target->getOpacity();
            break;
        case FlatStep::kTintTo: {
            Color3B c = target->getColor();
            tw.from[0] = c.r, tw.from[1] = c.g, tw.from[2] = c.b;
            break;
        }
        case FlatStep::kSequence:
            enter(i, 0);
            break;
        case FlatStep::kRepeat:
            s.repeat.completed = 0;
            if (s.repeat.times > 0) start(i + 1, target);
            break;
        case FlatStep::kEaseIn:
        case FlatStep::kEaseOut:
        case FlatStep::kEaseInOut:
            start(i + 1, target);
            break;
        case FlatStep::kOrbit:
        case FlatStep::kDelay:
        case FlatStep::kRepeatForever:
            break;
    }
}

void ActionProgram::enter(uint32_t i, uint32_t index) {
    FlatStep::SequenceState& q = steps_[i].sequence;
    uint32_t child = index == 0 ? i + 1 : q.child + steps_[q.child].size;
    q.windowStart = index == 0 ? 0 : steps_[q.child].end;
    q.windowEnd = index < q.children ? steps_[child].end : 0;
    q.running = index;
    q.child = child;
    steps_[i].childStarted = false;
    steps_[i].childTween = false;
}

void ActionProgram::stepTimed(uint32_t i, Node* target, float dt) {
    FlatStep& s = steps_[i];
    s.elapsed += dt;
    update(i, target, s.elapsed >= s.duration ? 1.0f : s.progressAt(s.elapsed));
}

void ActionProgram::update(uint32_t i, Node* target, float t) {
    FlatStep& s = steps_[i];
    switch (s.kind) {
        case FlatStep::kMoveTo:
        case FlatStep::kMoveBy:
        case FlatStep::kScaleTo:
        case FlatStep::kScaleBy:
        case FlatStep::kRotateTo:
        case FlatStep::kRotateBy:
        case FlatStep::kFadeTo:
        case FlatStep::kTintTo:
        case FlatStep::kOrbit:
        case FlatStep::kDelay:
            s.apply(target, t);
            break;
        case FlatStep::kSequence: {
            FlatStep::SequenceState& q = s.sequence;
            float now = t >= 1.0f ? s.duration : t * s.duration;
            while (q.running < q.children) {
                uint32_t c = q.child;
                if (!s.childStarted) {
                    start(c, target);
                    s.childStarted = true;
                    s.childTween = steps_[c].isTween();
                }
                if (now >= q.windowEnd) {
                    update(c, target, 1.0f);
                    enter(i, q.running + 1);
                    continue;
                }
                update(c, target, steps_[c].progressAt(now - q.windowStart));
                break;
            }
            break;
        }
        case FlatStep::kRepeat: {
            FlatStep::RepeatState& r = s.repeat;
            float times = static_cast<float>(r.times);
            float units = t >= 1.0f ? times : t * times;
            while (r.completed < r.times && units >= static_cast<float>(r.completed + 1)) {
                update(i + 1, target, 1.0f);
                ++r.completed;
                if (r.completed < r.times) start(i + 1, target);
            }
            if (r.completed < r.times) update(i + 1, target, units - static_cast<float>(r.completed));
            break;
        }
        case FlatStep::kEaseIn:
        case FlatStep::kEaseOut:
        case FlatStep::kEaseInOut: {
            float eased = t;
            if (t <= 0.0f) {
                eased = 0.0f;
            } else if (t >= 1.0f) {
                eased = 1.0f;
            } else if (s.kind == FlatStep::kEaseIn) {
                eased = EaseIn::curve(t, s.rate);
            } else if (s.kind == FlatStep::kEaseOut) {
                eased = EaseOut::curve(t, s.rate);
            } else {
                eased = EaseInOut::curve(t, s.rate);
            }
            update(i + 1, target, eased);
            break;
        }
        case FlatStep::kRepeatForever:
            break;
    }
}

bool ActionProgram::stepFull(Node* target, float dt) {
    if (steps_[0].kind != FlatStep::kRepeatForever) {
        stepTimed(0, target, dt);
        return steps_[0].elapsed >= steps_[0].duration && steps_[0].started;
    }
    // Carry the time past the end of one round into the next, so long steps keep the rhythm.
    FlatStep& inner = steps_[1];
    stepTimed(1, target, dt);
    int guard = 0;
    while (inner.elapsed >= inner.duration && inner.started && guard++ < 1000) {
        float over = inner.elapsed - inner.duration;
        start(1, target);
        if (inner.duration <= 0) break;
        stepTimed(1, target, std::max(0.0f, over));
    }
    return false;
}

}  // namespace engine
