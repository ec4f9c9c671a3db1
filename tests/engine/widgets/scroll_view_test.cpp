// The horizontal scroll view: offset animation over a duration with the delegate told of every move, drags,
// glides after a fling, return inside the bounds, buttons in the content asked first, and clipping to the
// view.
#include "engine/widgets/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

struct RecordingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset().x); }
    std::vector<float> offsets;
};

class ScrollViewTest : public testing::Test {
  protected:
    void SetUp() override {
        widget_test::freshResourceRoot();
        scene_ = widget_test::runScene();
        // A 400 × 200 view at (100, 100) over 1200 points of content.
        view_ = ScrollView::create({400, 200});
        view_->setPosition(100, 100);
        view_->getContainer()->setContentSize({1200, 200});
        view_->setDelegate(&delegate_);
        scene_->addChild(view_);
    }
    void TearDown() override { widget_test::resetDirector(); }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(1.0f / 60);
    }
    TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }

    std::shared_ptr<Scene> scene_;
    ScrollViewPtr view_;
    RecordingDelegate delegate_;
};

TEST_F(ScrollViewTest, OffsetAnimatesOverItsDurationAndTellsTheDelegateEveryFrame) {
    view_->setContentOffsetInDuration({-300, 0}, 0.5f);
    EXPECT_TRUE(view_->isMoving());
    step(15);  // a quarter of a second: half-way
    EXPECT_NEAR(view_->getContentOffset().x, -150, 0.5);
    EXPECT_EQ(delegate_.offsets.size(), 15u);
    step(20);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -300);
    EXPECT_FALSE(view_->isMoving());
    EXPECT_EQ(delegate_.offsets.size(), 30u);
    EXPECT_FLOAT_EQ(delegate_.offsets.back(), -300);
    for (size_t i = 1; i < delegate_.offsets.size(); ++i)
        EXPECT_LT(delegate_.offsets[i], delegate_.offsets[i - 1]);
}

TEST_F(ScrollViewTest, OffsetWithoutAnimationMovesAtOnceAndStopsAnAnimation) {
    view_->setContentOffsetInDuration({-300, 0}, 0.5f);
    step(3);
    view_->setContentOffset({-50, 0});
    EXPECT_FALSE(view_->isMoving());
    step(5);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -50);
    EXPECT_FLOAT_EQ(delegate_.offsets.back(), -50);
}

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerAfterASmallThreshold) {
    touches()->touchBegan(0, {300, 200});
    touches()->touchMoved(0, {297, 200});  // below the threshold: a tap so far
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
    touches()->touchMoved(0, {290, 200});
    EXPECT_TRUE(view_->isDragging());
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -7);
    touches()->touchMoved(0, {190, 200});
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -107);
    step(5);  // the finger rests before lifting: no glide
    touches()->touchEnded(0, {190, 200});
    EXPECT_FALSE(view_->isMoving());
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, -107);
}

TEST_F(ScrollViewTest, FlingGlidesOnSlowingDownAndStopsAtTheBounds) {
    touches()->touchBegan(0, {400, 200});
    for (int i = 1; i <= 4; ++i) {
        touches()->touchMoved(0, {400.0f - static_cast<float>(10 * i), 200});
        step(1);
    }
    touches()->touchEnded(0, {360, 200});
    ASSERT_TRUE(view_->isMoving());
    float before = view_->getContentOffset().x;
    step(1);
    float firstStep = before - view_->getContentOffset().x;
    EXPECT_NEAR(firstStep, 10, 0.01);  // the finger's last speed: 10 points a frame
    step(10);
    float later = view_->getContentOffset().x;
    step(1);
    EXPECT_LT(later - view_->getContentOffset().x, firstStep);  // slower now
    step(300);
    EXPECT_FALSE(view_->isMoving());

    // A strong fling to the right stops at offset 0.
    view_->setContentOffset({-100, 0});
    touches()->touchBegan(1, {200, 200});
    touches()->touchMoved(1, {260, 200});
    step(1);
    touches()->touchMoved(1, {320, 200});
    touches()->touchEnded(1, {320, 200});
    step(120);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
    EXPECT_FALSE(view_->isMoving());
}

TEST_F(ScrollViewTest, ReleaseBeyondTheBoundsReturnsInside) {
    EXPECT_FLOAT_EQ(view_->minOffsetX(), -800);
    touches()->touchBegan(0, {200, 200});
    touches()->touchMoved(0, {300, 200});
    touches()->touchEnded(0, {300, 200});
    EXPECT_GT(view_->getContentOffset().x, 0);
    step(30);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchDisabledAreIgnored) {
    touches()->touchBegan(0, {50, 200});
    touches()->touchMoved(0, {10, 200});
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
    touches()->touchEnded(0, {10, 200});
    view_->setTouchEnabled(false);
    touches()->touchBegan(1, {300, 200});
    touches()->touchMoved(1, {200, 200});
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
}

TEST_F(ScrollViewTest, ButtonsInTheContentAreAskedFirstAndTheViewDoesNotSwallow) {
    auto b = Button::create("x", "Arial", 12);
    b->setPreferredSize({40, 40});
    b->setPosition(200, 100);
    int downs = 0;
    b->addHandler(ControlEvent::TouchDown, [&downs](Control*, ControlEvent) { ++downs; });
    view_->getContainer()->addChild(b);
    // A handler asked after the view hears the touches the view claimed.
    int below = 0;
    touches()->addTargeted(&below, 1, false, {[&below](Touch&) { return ++below, true; }, {}, {}, {}});

    touches()->touchBegan(0, {300, 200});  // on the button (view origin 100 + 200)
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(below, 0);  // the button swallowed it
    touches()->touchEnded(0, {300, 200});
    touches()->touchBegan(1, {450, 200});  // on the view, off the button
    EXPECT_EQ(below, 1);
    touches()->remove(&below);
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    auto tex = std::make_shared<Texture>(10, 10, std::vector<uint8_t>(400, 255));
    const float xs[3] = {50, 395, 700};  // inside, across the right edge, far outside
    for (float x : xs) {
        auto s = Sprite::createWithTexture(tex);
        s->setAnchorPoint({0, 0});
        s->setPosition(x, 50);
        view_->getContainer()->addChild(s);
    }
    RenderQueue q = widget_test::draw(*scene_);
    ASSERT_EQ(q.quads.size(), 2u);
    EXPECT_FLOAT_EQ(q.quads[0].v[0].pos.x, 150);
    // The second is cut at the view's right edge (x 500), its texture coordinates with it.
    EXPECT_FLOAT_EQ(q.quads[1].v[0].pos.x, 495);
    EXPECT_FLOAT_EQ(q.quads[1].v[1].pos.x, 500);
    EXPECT_FLOAT_EQ(q.quads[1].v[1].u, 0.5f);
    EXPECT_FLOAT_EQ(q.quads[1].v[3].u, 0.5f);

    view_->setContentOffset({-100, 0});
    q = widget_test::draw(*scene_);
    ASSERT_EQ(q.quads.size(), 1u);  // the first now lies left of the view
    EXPECT_FLOAT_EQ(q.quads[0].v[0].pos.x, 395);
}

}  // namespace
