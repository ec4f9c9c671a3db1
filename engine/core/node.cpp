// Node tree, transforms, lifecycle, timers, actions and visiting.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/notification_center.h"

namespace engine {
namespace {
uint64_t nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Nothing may call into a node after it is gone.
    Director* d = Director::getInstance();
    d->getScheduler()->forgetTarget(this);
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getTouchDispatcher()->remove(this);
    d->getInputDispatcher()->remove(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
    for (auto& c : children_) c->parent_ = nullptr;
}

AffineTransform Node::nodeToParentTransform() const {
    float rad = rotation_ * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    float sx = scaleX_;
    if (orbitAngle_ != 0) sx *= std::cos(orbitAngle_ * kDegToRad);
    float sy = scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // Clockwise rotation on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
    AffineTransform t;
    t.a = c * sx;
    t.b = -s * sx;
    t.c = s * sy;
    t.d = c * sy;
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverted().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

void Node::addChild(std::shared_ptr<Node> child) {
    int z = child ? child->zOrder_ : 0;
    addChild(std::move(child), z);
}
void Node::addChild(std::shared_ptr<Node> child, int zOrder) {
    int tag = child ? child->tag_ : kInvalidTag;
    addChild(std::move(child), zOrder, tag);
}
void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    insertChild(std::move(child), zOrder, tag);
}

void Node::insertChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        ENGINE_LOG("Node::addChild: child already has a parent");
        return;
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    sortDirty_ = true;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    std::shared_ptr<Node> child = children_[index];  // keep alive through the callbacks
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // it left (or moved) on its own
    Director::getInstance()->getScheduler()->keepIfFiring(child);
    children_.erase(it);
    child->parent_ = nullptr;
    sortDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<std::shared_ptr<Node>> old = children_;
    for (auto& c : old) {
        if (c->parent_ != this) continue;  // already gone through an earlier child's callbacks
        if (running_ && c->running_) c->onExit();
        if (cleanup) c->cleanup();
    }
    // Children added by those callbacks stay.
    std::sort(old.begin(), old.end());
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [&old, scheduler](const std::shared_ptr<Node>& c) {
                                       if (!std::binary_search(old.begin(), old.end(), c)) return false;
                                       scheduler->keepIfFiring(c);
                                       c->parent_ = nullptr;
                                       return true;
                                   }),
                    children_.end());
    sortDirty_ = true;
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    sortDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

const std::vector<std::shared_ptr<Node>>& Node::sortedChildren() const {
    if (sortDirty_ || sorted_.size() != children_.size()) {
        sorted_ = children_;
        std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
            return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

void Node::onEnter() {
    running_ = true;
    resumeSchedulerAndActions();
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// Node timers keep their node alive while the callback runs (a node removed from its parent by the callback
// is held until it returns), so the callback may remove it (or replace the scene) safely.
void Node::schedule(const std::string& key, float interval, std::function<void(float)> fn) {
    Director::getInstance()->getScheduler()->schedule(this, key, interval, std::move(fn),
                                                      Scheduler::kRepeatForever, 0, !running_, this);
}

void Node::scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn) {
    Director::getInstance()->getScheduler()->scheduleOnce(this, key, delay, std::move(fn), !running_, this);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllTimers() {
    Director::getInstance()->getScheduler()->unscheduleAll(this);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(
        this, 0, [this](float dt) { update(dt); }, !running_, this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    Action* raw = action.get();
    Director* d = Director::getInstance();
    d->getActionManager()->addAction(std::move(action), this,
                                     !running_ || d->getScheduler()->isTargetPaused(this));
    return raw;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->numberOfRunningActions(this);
}

void Node::pauseSchedulerAndActions() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

Color4B Node::displayedColor(const DrawContext& ctx) const {
    float a = static_cast<float>(opacity_) * ctx.inheritedOpacity;
    return {color_.r, color_.g, color_.b, static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f)))};
}

void Node::visit(DrawContext& ctx) {
    if (!visible_) return;
    AffineTransform parentTransform = ctx.transform;
    float parentOpacity = ctx.inheritedOpacity;
    AffineTransform mine = parentTransform * nodeToParentTransform();
    float childOpacity =
        cascadeOpacity_ ? parentOpacity * (static_cast<float>(opacity_) / 255.0f) : parentOpacity;

    const auto& kids = sortedChildren();
    size_t i = 0;
    ctx.transform = mine;
    ctx.inheritedOpacity = childOpacity;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) {
        kids[i]->visit(ctx);
        ctx.transform = mine;
        ctx.inheritedOpacity = childOpacity;
    }
    ctx.inheritedOpacity = parentOpacity;
    draw(ctx);
    ctx.inheritedOpacity = childOpacity;
    for (; i < kids.size(); ++i) {
        kids[i]->visit(ctx);
        ctx.transform = mine;
        ctx.inheritedOpacity = childOpacity;
    }
    ctx.transform = parentTransform;
    ctx.inheritedOpacity = parentOpacity;
}

void Node::dumpTree(std::string& out, int depth) const {
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s pos=(%.1f,%.1f) z=%d %s%s%s\n", depth * 2, "", typeName(),
                  static_cast<double>(position_.x), static_cast<double>(position_.y), zOrder_,
                  visible_ ? "visible" : "hidden", name_.empty() ? "" : " name=", name_.c_str());
    out += line;
    for (const auto& c : sortedChildren()) c->dumpTree(out, depth + 1);
}

}  // namespace engine
