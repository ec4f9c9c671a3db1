// Action timing and the action manager.
#include "engine/core/action.h"

#include <algorithm>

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

void FiniteTimeAction::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(std::max(0.0f, t));
}

void ActionManager::keepTargetAlive(Node* target) {
    if (!keptNodes || !target) return;
    if (auto keep = target->weak_from_this().lock()) keptNodes->push_back(std::move(keep));
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* el = find(target);
    if (!el) {
        elements_.push_back(std::make_unique<Element>(Element{target, {}, paused}));
        el = elements_.back().get();
        index_[target] = el;
    }
    action->addedInPass_ = stepping_ ? pass_ : 0;
    el->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::stopDetached(const Node* target) {
    // A finishing action is off its list while it steps (tags no longer find it), but stopping it by pointer
    // or stopping all of its node's actions from one of its own callbacks still ends the rest of its step.
    if (detached_ && detached_->getTarget() && detached_->getTarget() == target) detached_->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (action == detached_) stopDetached(action->getTarget());
    Element* el = find(action->getTarget());
    if (!el) return;
    for (auto& a : el->actions) {
        if (a.get() == action) {
            ActionPtr gone = std::move(a);
            needsCompact_ = true;
            gone->stop();
            if (stepping_) retired_.push_back(std::move(gone));
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (auto& a : el->actions) {
        if (a && a->getTag() == tag) {
            ActionPtr gone = std::move(a);
            needsCompact_ = true;
            gone->stop();
            if (stepping_) retired_.push_back(std::move(gone));
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    stopDetached(target);
    Element* el = find(target);
    if (!el) return;
    std::vector<ActionPtr> actions = std::move(el->actions);
    el->actions.clear();
    el->dead = true;
    index_.erase(target);
    needsCompact_ = true;
    for (auto& a : actions) {
        if (a) a->stop();
    }
    if (stepping_) {
        for (auto& a : actions) {
            if (a) retired_.push_back(std::move(a));
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* el = find(target);
    if (!el) return nullptr;
    for (const auto& a : el->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    Element* el = find(target);
    if (!el) return 0;
    return static_cast<size_t>(std::count_if(el->actions.begin(), el->actions.end(), [](const auto& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* el = find(target)) el->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* el = find(target)) el->paused = false;
}

void ActionManager::update(float dt) {
    std::vector<std::shared_ptr<Node>> kept;
    keptNodes = &kept;
    stepping_ = true;
    ++pass_;
    const size_t n = elements_.size();
    for (size_t e = 0; e < n; ++e) {
        Element* el = elements_[e].get();
        if (el->dead || el->paused) continue;
        for (size_t i = 0; i < el->actions.size() && !el->dead && !el->paused; ++i) {
            Action* a = el->actions[i].get();
            if (!a || a->addedInPass_ == pass_) continue;
            ActionPtr finished;
            if (a->finishesWithin(dt)) {
                finished = std::move(el->actions[i]);
                needsCompact_ = true;
                detached_ = a;
            }
            a->step(dt);
            detached_ = nullptr;
            if (!finished && a->isDone() && !el->dead && i < el->actions.size() && el->actions[i].get() == a) {
                finished = std::move(el->actions[i]);
                needsCompact_ = true;
            }
            if (finished && finished->getTarget()) finished->stop();
        }
        retired_.clear();
        kept.clear();  // may destroy nodes, which only marks their elements dead
    }
    stepping_ = false;
    keptNodes = nullptr;
    if (!needsCompact_) return;
    for (auto& el : elements_) {
        el->actions.erase(std::remove(el->actions.begin(), el->actions.end(), nullptr), el->actions.end());
        if (el->actions.empty() && !el->dead) {
            el->dead = true;
            index_.erase(el->target);
        }
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const auto& el) { return el->dead; }),
                    elements_.end());
    needsCompact_ = false;
}

}  // namespace engine
