// Action timing and the action manager.
#include "engine/core/action.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {
// Callbacks raised while an action steps, run once the manager has retired finished actions.
thread_local std::vector<std::function<void()>>* pendingCallbacks = nullptr;
}  // namespace

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void FiniteTimeAction::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, 0.0f);
    update(std::max(0.0f, t));
}

void ActionManager::deferCallback(std::function<void()> fn) {
    if (pendingCallbacks) {
        pendingCallbacks->push_back(std::move(fn));
    } else {
        fn();
    }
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
    el->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* el = find(action->getTarget());
    if (!el) return;
    for (auto& a : el->actions) {
        if (a.get() == action) {
            a->stop();
            a.reset();
            needsCompact_ = true;
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (auto& a : el->actions) {
        if (a && a->getTag() == tag) {
            a->stop();
            a.reset();
            needsCompact_ = true;
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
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
    std::vector<std::function<void()>> pending;
    size_t n = elements_.size();
    for (size_t e = 0; e < n; ++e) {
        Element* el = elements_[e].get();
        if (el->dead || el->paused) continue;
        // Keep the node alive while its actions and their callbacks run.
        std::shared_ptr<Node> keep = el->target->weak_from_this().lock();
        for (size_t i = 0; i < el->actions.size() && !el->dead; ++i) {
            ActionPtr a = el->actions[i];
            if (!a) continue;
            pendingCallbacks = &pending;
            a->step(dt);
            pendingCallbacks = nullptr;
            if (!el->dead && i < el->actions.size() && el->actions[i] == a && a->isDone()) {
                a->stop();
                el->actions[i].reset();
                needsCompact_ = true;
            }
            if (!pending.empty()) {
                std::vector<std::function<void()>> run;
                run.swap(pending);
                for (auto& fn : run) fn();
            }
            if (el->paused) break;
        }
    }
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
