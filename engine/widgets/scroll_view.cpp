// Scroll view dragging, gliding, offset animation and clipping.
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/quad_builder.h"

namespace engine {
namespace {
// Names of the per-frame jobs. Glide and animate move the content and are stopped together by
// stopMovement; track only measures the finger and runs for the length of a touch.
const char* const kGlideKey = "scrollView.glide";
const char* const kAnimateKey = "scrollView.animate";
const char* const kTrackKey = "scrollView.track";
}  // namespace

ScrollView::ScrollView(Size viewSize, NodePtr container)
    : initialViewSize_(viewSize), container_(std::move(container)) {}

bool ScrollView::init() {
    if (!Layer::init()) return false;
    setContentSize(initialViewSize_);
    setTouchMode(TouchMode::Targeted);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    if (!container_) container_ = Layer::create();
    setContainer(container_);
    return true;
}

// The argument is held by value, so passing the current container is fine: it stays alive while it
// is removed and added again. The offset restarts at (0, 0) without telling the delegate. Null
// leaves the view without a container, which the other methods check for.
void ScrollView::setContainer(NodePtr container) {
    if (container_ && container_->getParent() == this) removeChild(container_.get());
    container_ = std::move(container);
    if (!container_) return;
    // With the anchor at the lower left corner, the container's position is the content offset
    // itself.
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

// Offset at which the content's right edge meets the view's. A view 300 wide over content 1000
// wide at scale 1 gives -700; content narrower than the view gives 0, not a positive offset.
float ScrollView::minOffsetX() const {
    if (!container_) return 0;
    return std::min(0.0f, getViewSize().width - container_->getContentSize().width * container_->getScaleX());
}

// Drags, glides and animations all move the content through here, so the delegate hears of each
// step. The offset is not clamped; callers that need bounds apply them first.
void ScrollView::moveTo(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A glide or animation still running would overwrite the new offset on its next step.
    stopMovement();
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopMovement();
    // animate divides by the duration, so zero or less must jump straight to the target.
    if (duration <= 0) {
        moveTo(offset);
        return;
    }
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animElapsed_ = 0;
    animDuration_ = duration;
    schedule(kAnimateKey, 0, [this](float dt) { animate(dt); });
}

void ScrollView::animate(float dt) {
    animElapsed_ += dt;
    float t = std::min(1.0f, animElapsed_ / animDuration_);
    // Unscheduled before the last move, so a delegate called from moveTo already sees isMoving()
    // false and can start another animation without it being cancelled here.
    if (t >= 1) unschedule(kAnimateKey);
    moveTo(animFrom_ + (animTo_ - animFrom_) * t);
}

void ScrollView::glide(float dt) {
    Vec2 o = getContentOffset();
    float x = o.x + velocity_ * dt;
    // The exponent counts sixtieths of a second, so the slowdown does not depend on frame rate: a
    // step of 1/30 s applies the decay twice.
    velocity_ *= std::pow(kGlideDecay, dt * 60);
    // Tested before clamping, which would hide that the glide ran past the edge and must stop.
    bool atBound = x < minOffsetX() || x > maxOffsetX();
    x = std::clamp(x, minOffsetX(), maxOffsetX());
    if (atBound || std::fabs(velocity_) < kMinGlideSpeed) unschedule(kGlideKey);
    moveTo({x, o.y});
}

void ScrollView::stopMovement() {
    unschedule(kGlideKey);
    unschedule(kAnimateKey);
}

bool ScrollView::isMoving() const {
    return isScheduled(kGlideKey) || isScheduled(kAnimateKey);
}

bool ScrollView::onTouchBegan(Touch* t) {
    // -1 means no finger is held; a second finger is refused until the first is released.
    if (touchId_ != -1 || !container_) return false;
    // A hidden ancestor hides this view too, so the whole parent chain is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    Vec2 p = convertToNodeSpace(t->getLocation());
    Size v = getViewSize();
    if (!Rect(0, 0, v.width, v.height).containsPoint(p)) return false;
    stopMovement();
    touchId_ = t->id;
    dragging_ = false;
    velocity_ = 0;
    moveSinceStep_ = 0;
    framesSinceMove_ = 0;
    // Samples the finger's speed once a frame.
    schedule(kTrackKey, 0, [this](float dt) {
        if (moveSinceStep_ != 0 && dt > 0) {
            velocity_ = moveSinceStep_ / dt;
            framesSinceMove_ = 0;
        } else {
            framesSinceMove_ += 1;
        }
        // Several moves may arrive between two steps; they add up in onTouchMoved and are consumed
        // here.
        moveSinceStep_ = 0;
    });
    return true;
}

void ScrollView::onTouchMoved(Touch* t) {
    if (t->id != touchId_) return;
    if (!dragging_) {
        // Until the finger has travelled the threshold nothing scrolls, so a tap leaves the
        // content still.
        if (t->getLocation().distance(t->getStartLocation()) < kDragThreshold) return;
        dragging_ = true;
    }
    float dx = t->getDelta().x;
    moveSinceStep_ += dx;
    Vec2 o = getContentOffset();
    // Only x follows the finger. It may leave the bounds while dragging; onTouchEnded brings it
    // back.
    moveTo({o.x + dx, o.y});
}

void ScrollView::onTouchEnded(Touch* t) {
    if (t->id != touchId_) return;
    touchId_ = -1;
    unschedule(kTrackKey);
    if (!dragging_) return;
    dragging_ = false;
    // Movement not yet sampled counts as one frame's; a finger that rested before lifting flings nothing.
    float v = moveSinceStep_ != 0 ? moveSinceStep_ * 60 : (framesSinceMove_ < 3 ? velocity_ : 0);
    Vec2 o = getContentOffset();
    float bounded = std::clamp(o.x, minOffsetX(), maxOffsetX());
    // Returning from beyond an edge takes precedence over a fling: with a minimum of -700, a
    // release at -740 animates to -700 whatever the speed.
    if (bounded != o.x) {
        setContentOffsetInDuration({bounded, o.y}, kRelocateDuration);
    } else if (std::fabs(v) >= kMinGlideSpeed) {
        velocity_ = v;
        schedule(kGlideKey, 0, [this](float dt) { glide(dt); });
    }
}

void ScrollView::onTouchCancelled(Touch* t) {
    // Treated as a lift, so content dragged past an edge is still brought back.
    onTouchEnded(t);
}

void ScrollView::onExit() {
    // Without this reset, a touch held while leaving the stage would make onTouchBegan refuse
    // later ones.
    touchId_ = -1;
    dragging_ = false;
    unschedule(kTrackKey);
    Layer::onExit();
}

void ScrollView::visit(DrawContext& ctx) {
    // Quads from this index on come from this view and its descendants; earlier ones belong to
    // others and must not be clipped. A nested scroll view clips its own quads first, then the
    // outer one clips them again.
    size_t first = ctx.queue.quads.size();
    AffineTransform world = ctx.transform * nodeToParentTransform();
    Size v = getViewSize();
    Layer::visit(ctx);
    QuadBuilder::clipQuads(ctx.queue, first, world.applyToRect(Rect(0, 0, v.width, v.height)));
}

}  // namespace engine
