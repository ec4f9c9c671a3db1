// A horizontal scroll view: a view rectangle (its content size is the view size) over a container node that
// holds the content. The content offset is the container's position; it follows a dragging finger, keeps
// gliding and slowing down after a fling, and can be moved to an offset at once or over a duration. The
// delegate hears of every move. Content is clipped to the view: quads entirely outside are dropped and
// axis-aligned ones are cut at the view's edges.
//
// Touches: a targeted handler, not swallowing, priority 0 unless set, registered when the view enters the
// stage and before its content, so buttons inside the content are asked first.
#pragma once

#include <memory>

#include "engine/core/layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

class ScrollView : public Layer {
  public:
    // A view of the given size over container (a new empty layer when null).
    static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr) {
        return make<ScrollView>(viewSize, std::move(container));
    }

    ScrollView(Size viewSize, NodePtr container);
    bool init() override;

    // The visible rectangle, from the view's origin.
    void setViewSize(Size s) { setContentSize(s); }
    Size getViewSize() const { return getContentSize(); }
    // Replaces the container (the old one is removed).
    void setContainer(NodePtr container);
    Node* getContainer() const { return container_.get(); }

    // Moves the content at once (animated: over kAnimationDuration). Stops any glide or running animation.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the content linearly to offset over duration seconds (at once for 0).
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    // The offsets the content may rest at: from the one showing its right end to 0.
    float minOffsetX() const;
    float maxOffsetX() const { return 0; }
    // Stops the glide after a fling and any offset animation.
    void stopMovement();
    bool isMoving() const;
    bool isDragging() const { return dragging_; }

    // The delegate is not owned; it must outlive the view or be cleared.
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Forgets a touch in progress.
    void onExit() override;
    // Draws the content and clips it to the view.
    void visit(DrawContext& ctx) override;
    const char* typeName() const override { return "ScrollView"; }

    // Dragging: claims touches inside the view, follows one finger, glides or returns inside on release.
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;

    static constexpr float kAnimationDuration = 0.15f;
    // A finger must move this far before the content follows, so taps do not scroll.
    static constexpr float kDragThreshold = 6;
    // The glide keeps this share of its speed per 1/60 s and stops below kMinGlideSpeed points a second.
    static constexpr float kGlideDecay = 0.95f;
    static constexpr float kMinGlideSpeed = 60;
    // Back inside the bounds after a release beyond them.
    static constexpr float kRelocateDuration = 0.2f;

  private:
    void moveTo(Vec2 offset);
    void glide(float dt);
    void animate(float dt);

    Size initialViewSize_;
    NodePtr container_;
    ScrollViewDelegate* delegate_ = nullptr;
    int touchId_ = -1;
    bool dragging_ = false;
    float velocity_ = 0;         // points a second, the finger's speed when released
    float moveSinceStep_ = 0;    // finger movement since the last frame
    float framesSinceMove_ = 0;  // frames since the finger last moved
    Vec2 animFrom_, animTo_;
    float animElapsed_ = 0, animDuration_ = 0;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine
