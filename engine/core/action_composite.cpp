// Composite actions. All of them drive their children through update(t), so a long step passes through
// every child in order and keeps exact timing.
#include "engine/core/action_composite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action_program.h"

namespace engine {
static_assert(sizeof(RepeatForever) == 64, "a repeat forever fits the one cache line a frame fetches of it");

namespace {
float totalDuration(const std::vector<FiniteActionPtr>& actions) {
    float sum = 0;
    for (const auto& a : actions) sum += a ? a->getDuration() : 0;
    return sum;
}
float maxDuration(const std::vector<FiniteActionPtr>& actions) {
    float m = 0;
    for (const auto& a : actions) m = std::max(m, a ? a->getDuration() : 0.0f);
    return m;
}
std::vector<FiniteActionPtr> cloneAll(const std::vector<FiniteActionPtr>& actions) {
    std::vector<FiniteActionPtr> out;
    for (const auto& a : actions) out.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    return out;
}
std::vector<FiniteActionPtr> withoutNulls(std::vector<FiniteActionPtr> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}
}  // namespace

Sequence::Sequence(std::vector<FiniteActionPtr> actions)
    : FiniteTimeAction(totalDuration(actions)), actions_(withoutNulls(std::move(actions))) {
    float sum = 0;
    for (const auto& a : actions_) {
        sum += a->getDuration();
        ends_.push_back(sum);
    }
}

void Sequence::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    enter(0);
}

void Sequence::enter(size_t index) {
    current_ = index;
    currentStarted_ = false;
    hotChild_ = index < actions_.size() ? actions_[index].get() : nullptr;
    runningStart_ = index == 0 ? 0 : ends_[index - 1];
    runningEnd_ = index < ends_.size() ? ends_[index] : 0;
}

void Sequence::update(float t) {
    float now = t >= 1.0f ? duration_ : t * duration_;
    while (running() && target_) {
        FiniteTimeAction& a = *running();
        if (!currentStarted_) {
            a.startWithTarget(target_);
            currentStarted_ = true;
        }
        if (now >= runningEnd_) {
            a.update(1.0f);
            a.stop();
            enter(current_ + 1);
            continue;
        }
        a.update(a.progressAt(now - runningStart_));
        break;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

ActionPtr Sequence::clone() const {
    return std::make_shared<Sequence>(cloneAll(actions_));
}

bool Sequence::appendFlat(std::vector<FlatStep>& out) const {
    size_t self = out.size();
    FlatStep s = FlatStep::timed(FlatStep::kSequence, *this);
    s.sequence.children = static_cast<uint32_t>(actions_.size());
    out.push_back(s);
    for (size_t i = 0; i < actions_.size(); ++i) {
        size_t child = out.size();
        if (!actions_[i]->appendFlat(out)) return false;
        out[child].end = ends_[i];
    }
    out[self].size = static_cast<uint16_t>(out.size() - self);
    return out.size() - self <= UINT16_MAX;
}

Spawn::Spawn(std::vector<FiniteActionPtr> actions)
    : FiniteTimeAction(maxDuration(actions)), actions_(withoutNulls(std::move(actions))) {
    if (!actions_.empty()) hotChild_ = actions_.front().get();
}

void Spawn::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(t);
}

void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        float local = (d > 0) ? std::min(1.0f, now / d) : 1.0f;
        if (t >= 1.0f) local = 1.0f;
        actions_[i]->update(local);
        if (local >= 1.0f) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    FiniteTimeAction::stop();
}

ActionPtr Spawn::clone() const {
    return std::make_shared<Spawn>(cloneAll(actions_));
}

Repeat::Repeat(FiniteActionPtr inner, unsigned times)
    : FiniteTimeAction(inner->getDuration() * static_cast<float>(times)),
      inner_(std::move(inner)),
      times_(times) {
    hotChild_ = inner_.get();
}

void Repeat::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

void Repeat::update(float t) {
    float units = t >= 1.0f ? static_cast<float>(times_) : t * static_cast<float>(times_);
    while (completed_ < times_ && units >= static_cast<float>(completed_ + 1) && target_) {
        inner_->update(1.0f);
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_ && target_) inner_->update(units - static_cast<float>(completed_));
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    FiniteTimeAction::stop();
}

ActionPtr Repeat::clone() const {
    return std::make_shared<Repeat>(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), times_);
}

bool Repeat::appendFlat(std::vector<FlatStep>& out) const {
    size_t self = out.size();
    FlatStep s = FlatStep::timed(FlatStep::kRepeat, *this);
    s.repeat.times = times_;
    out.push_back(s);
    if (!inner_->appendFlat(out)) return false;
    out[self].size = static_cast<uint16_t>(out.size() - self);
    return out.size() - self <= UINT16_MAX;
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    innerRaw_->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    FiniteTimeAction* inner = innerRaw_;
    inner->step(dt);
    // Carry the time past the end of one round into the next, so long steps keep the rhythm.
    int guard = 0;
    while (target_ && inner->isDone() && guard++ < 1000) {
        float over = inner->getElapsed() - inner->getDuration();
        inner->stop();
        inner->startWithTarget(target_);
        if (inner->getDuration() <= 0) break;
        inner->step(std::max(0.0f, over));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

ActionPtr RepeatForever::clone() const {
    return create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()));
}

bool RepeatForever::appendFlat(std::vector<FlatStep>& out) const {
    // Only ever the root of a chain: it is not a timed action, so no other action holds it.
    if (!out.empty()) return false;
    FlatStep s{};
    s.kind = FlatStep::kRepeatForever;
    out.push_back(s);
    if (!inner_->appendFlat(out)) return false;
    out[0].size = static_cast<uint16_t>(out.size());
    return out.size() <= UINT16_MAX;
}

}  // namespace engine
