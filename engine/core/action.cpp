// Action timing and the action manager.
#include "engine/core/action.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/node.h"

namespace engine {
namespace {
// Nodes held by actions that ran outside code during the current step; released once the step is done.
thread_local std::vector<std::shared_ptr<Node>>* keptNodes = nullptr;
}  // namespace

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionManager::keepTargetAlive(Node* target) {
    if (!keptNodes || !target) return;
    if (auto keep = target->weak_from_this().lock()) keptNodes->push_back(std::move(keep));
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = index_.find(target);
    uint32_t index;
    if (it != index_.end()) {
        index = it->second;
    } else {
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(elements_.size());
            elements_.emplace_back();
            gliders_.emplace_back();
        }
        elements_[index].target = target;
        gliders_[index].target = target;
        elements_[index].paused = paused;
        index_[target] = index;
    }
    Action* raw = action.get();
    Running run{ActionProgram::compile(*raw), stepping_ ? pass_ : 0, std::move(action)};
    Element& el = elements_[index];
    bool alone = !el.first.action && el.more.empty();
    el.crowded = !alone;
    if (!alone)
        el.first.program.absorb(gliders_[index].glide);  // the first action now steps on the crowded path
    Running& slot = alone ? el.first : el.more.emplace_back();
    slot = std::move(run);
    // The action object starts too, so what it tells (its target) holds either way.
    raw->startWithTarget(target);
    if (!slot.program.empty()) slot.program.start(target);
}

void ActionManager::markDirty(uint32_t index) {
    Element& el = elements_[index];
    if (!el.dirty) {
        el.dirty = true;
        dirty_.push_back(index);
    }
}

void ActionManager::retire(uint32_t index, Running& slot) {
    if (&slot == &elements_[index].first) gliders_[index].glide.mode = FlatGlide::kNone;
    Running gone = std::move(slot);
    slot.action = nullptr;
    markDirty(index);
    gone.action->stop();
    if (stepping_) retired_.push_back(std::move(gone));
}

void ActionManager::freeSlot(uint32_t index) {
    Element& el = elements_[index];
    index_.erase(el.target);
    el.target = nullptr;
    gliders_[index] = Glider();
    el.paused = false;
    // A slot freed during a step is not reused before the step ends, so the step never meets a newcomer
    // there.
    (stepping_ ? freedInPass_ : free_).push_back(index);
}

void ActionManager::stopDetached(const Node* target) {
    // A finishing action is off its list while it steps (tags no longer find it), but stopping it by pointer
    // or stopping all of its node's actions from one of its own callbacks still ends the rest of its step.
    if (detached_ && detached_->getTarget() && detached_->getTarget() == target) detached_->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (action == detached_) stopDetached(action->getTarget());
    auto it = index_.find(action->getTarget());
    if (it == index_.end()) return;
    Element& el = elements_[it->second];
    for (size_t i = 0; i < el.count(); ++i) {
        if (el.at(i).action.get() == action) {
            retire(it->second, el.at(i));
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element& el = elements_[it->second];
    for (size_t i = 0; i < el.count(); ++i) {
        if (el.at(i).action && el.at(i).action->getTag() == tag) {
            retire(it->second, el.at(i));
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    stopDetached(target);
    auto it = index_.find(target);
    if (it == index_.end()) return;
    uint32_t index = it->second;
    Element& el = elements_[index];
    std::vector<Running> actions = std::move(el.more);
    el.more.clear();
    el.crowded = false;
    actions.insert(actions.begin(), std::move(el.first));
    el.first.action = nullptr;
    freeSlot(index);
    for (auto& a : actions) {
        if (a.action) a.action->stop();
    }
    if (stepping_) {
        for (auto& a : actions) {
            if (a.action) retired_.push_back(std::move(a));
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* el = find(target);
    if (!el) return nullptr;
    for (size_t i = 0; i < el->count(); ++i) {
        const Action* a = el->at(i).action.get();
        if (a && a->getTag() == tag) return el->at(i).action.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    const Element* el = find(target);
    if (!el) return 0;
    size_t n = el->first.action ? 1 : 0;
    for (const auto& a : el->more)
        if (a.action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element& el = elements_[it->second];
    el.paused = true;
    el.first.program.absorb(gliders_[it->second].glide);  // the sweep tries the glide before the flag
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* el = find(target)) el->paused = false;
}

// Steps one action of the element at index; a finishing action leaves its list before its step.
void ActionManager::stepAction(size_t index, size_t slot, Action* a, Node* target, float dt) {
    if (a->endless_) {
        a->step(dt);
        return;
    }
    Running finished;
    if (a->finishesWithin(dt)) {
        finished = std::move(elements_[index].at(slot));
        elements_[index].at(slot).action = nullptr;
        markDirty(static_cast<uint32_t>(index));
        detached_ = a;
    }
    a->step(dt);
    detached_ = nullptr;
    if (!finished.action && a->isDone()) {
        // Looked up afresh: the step may have added targets (moving the elements) or removed this action.
        Element& now = elements_[index];
        if (now.target == target && slot < now.count() && now.at(slot).action.get() == a) {
            finished = std::move(now.at(slot));
            now.at(slot).action = nullptr;
            markDirty(static_cast<uint32_t>(index));
        }
    }
    if (finished.action && finished.action->getTarget()) finished.action->stop();
}

// Steps a chain in flat form. It runs no outside code, so nothing can change the list under it.
inline void ActionManager::stepProgram(size_t index, size_t slot, Node* target, float dt) {
    Running& r = elements_[index].at(slot);
    if (r.program.step(target, dt)) retire(static_cast<uint32_t>(index), r);
}

// Steps the actions of the element at index other than by its glide; kept holds nodes released meanwhile.
void ActionManager::stepElement(size_t e, float dt, std::vector<std::shared_ptr<Node>>& kept) {
    Element& el = elements_[e];
    Node* target = el.target;
    if (!target || el.paused) return;
    if (!el.crowded) {
        // The common case, a node running one action.
        Running& r = el.first;
        Action* a = r.action.get();
        if (!r.program.empty() && r.addedInPass != pass_) {
            // A flat chain runs no outside code: the list stays as it was, nothing to look up again.
            if (!r.program.step(target, dt)) {
                r.program.prepare(gliders_[e].glide);
                return;
            }
            retire(static_cast<uint32_t>(e), r);
        } else if (a && r.addedInPass != pass_) {
            if (a->endless_) {
                a->step(dt);
            } else {
                stepAction(e, 0, a, target, dt);
            }
        }
    } else {
        for (size_t i = 0;; ++i) {
            // Looked up afresh each time: a callback may have added targets (moving the elements).
            Element& now = elements_[e];
            if (now.target != target || now.paused || i >= now.count()) break;
            Running& r = now.at(i);
            Action* a = r.action.get();
            if (!a || r.addedInPass == pass_) continue;
            if (!r.program.empty()) {
                stepProgram(e, i, target, dt);
            } else {
                stepAction(e, i, a, target, dt);
            }
        }
    }
    if (!retired_.empty()) retired_.clear();
    if (!kept.empty()) kept.clear();  // may destroy nodes, which only frees their slots
}

void ActionManager::update(float dt) {
    std::vector<std::shared_ptr<Node>> kept;
    keptNodes = &kept;
    stepping_ = true;
    if (++pass_ == 0) pass_ = 1;  // 0 marks actions added between steps
    const size_t n = elements_.size();
    // Held in a register across the glides (which only set node properties); looked up again after anything
    // else, since a callback may have added targets and moved the arrays.
    Glider* gliders = gliders_.data();
    for (size_t e = 0; e < n; ++e) {
        Glider& g = gliders[e];
        if (g.glide.mode != FlatGlide::kNone) {
            // A flat chain alone on its node: it runs no outside code, so nothing moves under it.
            if (g.glide.advance(g.target, dt)) continue;
            Running& first = elements_[e].first;
            if (first.program.stepPast(g.glide, g.target, dt)) retire(static_cast<uint32_t>(e), first);
            continue;
        }
        stepElement(e, dt, kept);
        gliders = gliders_.data();
    }
    retired_.clear();
    kept.clear();
    stepping_ = false;
    keptNodes = nullptr;
    free_.insert(free_.end(), freedInPass_.begin(), freedInPass_.end());
    freedInPass_.clear();
    compact();
}

void ActionManager::compact() {
    for (uint32_t index : dirty_) {
        Element& el = elements_[index];
        el.dirty = false;
        if (!el.target) continue;
        el.more.erase(
            std::remove_if(el.more.begin(), el.more.end(), [](const Running& r) { return !r.action; }),
            el.more.end());
        if (!el.first.action && !el.more.empty()) {
            el.first = std::move(el.more.front());
            el.more.erase(el.more.begin());
        }
        el.crowded = !el.more.empty();
        if (!el.first.action) freeSlot(index);
    }
    dirty_.clear();
}

}  // namespace engine
