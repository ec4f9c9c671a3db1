// The scene-graph node: transform, children ordered by z-order and arrival, lifecycle callbacks, and the
// node's timers and actions. Parents own their children through shared pointers; the parent link is raw.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/render_queue.h"

namespace engine {

class Action;

// What a node's draw call needs: the queue to fill, its world transform and the opacity it inherits.
struct DrawContext {
    RenderQueue& queue;
    AffineTransform transform;
    float inheritedOpacity = 1.0f;  // 0 … 1, from cascading parents
};

// Nodes start on a cache line, which holds what actions change most (position, scale, opacity, colour).
class alignas(64) Node : public std::enable_shared_from_this<Node> {
  public:
    static constexpr int kInvalidTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Constructs T with args, runs init() and returns null when it fails.
    template <typename T, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto node = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        if (!node->init()) return nullptr;
        return node;
    }
    static std::shared_ptr<Node> create() { return make<Node>(); }

    // Two-step construction: init() prepares the node and calls initContent(), where subclasses build
    // children.
    virtual bool init() { return initContent(); }
    virtual bool initContent() { return true; }

    // --- Transform -------------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The common scale; meaningful when both axes match.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    // Horizontal squash of an orbit-camera turn: the x scale is multiplied by cos(angle).
    void setOrbitAngle(float degrees) { orbitAngle_ = degrees; }
    float getOrbitAngle() const { return orbitAngle_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // Opacity 0 … 255 and colour tint apply to the node's own drawing; with cascading on, also to its
    // children.
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Parent space ← node space.
    AffineTransform nodeToParentTransform() const;
    // World (design coordinates) ← node space.
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content box in the parent's space.
    Rect boundingBox() const;

    // --- Children --------------------------------------------------------------------------------
    void addChild(std::shared_ptr<Node> child);
    void addChild(std::shared_ptr<Node> child, int zOrder);
    void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int zOrder);
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    // Children in drawing order (ascending z-order, then arrival).
    const std::vector<std::shared_ptr<Node>>& sortedChildren() const;

    // --- Lifecycle -------------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops the node's actions and cancels its timers, and those of its children.
    virtual void cleanup();

    // --- Timers ----------------------------------------------------------------------------------
    // Calls fn every interval seconds (0: every frame). Scheduling an existing key updates its interval.
    void schedule(const std::string& key, float interval, std::function<void(float)> fn);
    // Calls fn once after delay seconds.
    void scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllTimers();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // --- Actions ---------------------------------------------------------------------------------
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Freezes and thaws this node's timers and actions, keeping elapsed time.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- Drawing ---------------------------------------------------------------------------------
    // Visits the subtree: children with negative z first, then the node itself, then the rest.
    virtual void visit(DrawContext& ctx);
    // Emits the node's own quads.
    virtual void draw(DrawContext& ctx) { (void)ctx; }
    // A short type name for tree dumps.
    virtual const char* typeName() const { return "Node"; }
    // Appends one line per node of the subtree (type, position, z-order, visibility), indented by depth.
    void dumpTree(std::string& out, int depth = 0) const;

    // Colour with this node's opacity and the inherited factor applied.
    Color4B displayedColor(const DrawContext& ctx) const;

  protected:
    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size size_;

  private:
    void insertChild(std::shared_ptr<Node> child, int zOrder, int tag);
    void detachChild(size_t index, bool cleanup);

    // What tweens change most sits together, next to the position.
    float scaleX_ = 1, scaleY_ = 1;
    uint8_t opacity_ = 255;
    Color3B color_ = colors::white;
    float rotation_ = 0, orbitAngle_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    mutable std::vector<std::shared_ptr<Node>> sorted_;
    mutable bool sortDirty_ = false;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace engine
