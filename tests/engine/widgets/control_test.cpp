// Buttons and sliders under injected touches: touch-down, highlighted while held, touch-up-inside only when
// lifted inside, disabled and hidden buttons, zoom while pressed, handlers that remove the button, modal
// layers whose buttons are asked first, and slider values that follow the finger.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "widget_test_support.h"

namespace {
using namespace engine;

TexturePtr blankTexture(int w, int h) {
    return std::make_shared<Texture>(w, h, std::vector<uint8_t>(rgbaBytes(w, h), 255), "blank");
}

NineSliceSpritePtr background() {
    return NineSliceSprite::createWithSpriteFrame(SpriteFrame::fromTexture(blankTexture(30, 30)));
}

TouchDispatcher* touches() {
    return Director::getInstance()->getTouchDispatcher();
}

class ControlTest : public testing::Test {
  protected:
    void SetUp() override {
        widget_test::freshResourceRoot();
        scene_ = widget_test::runScene();
    }
    void TearDown() override { widget_test::resetDirector(); }

    // A 100 × 40 button centred at (200, 100) that records its events.
    ButtonPtr addButton(Node* parent, std::vector<ControlEvent>& events, int priority = 0) {
        auto b = Button::create("OK", "Arial", 20, background());
        b->setPreferredSize({100, 40});
        b->setPosition(200, 100);
        b->setTouchPriority(priority);
        b->addHandler(ControlEvent::TouchDown | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside |
                          ControlEvent::TouchDragExit | ControlEvent::TouchDragEnter,
                      [&events](Control*, ControlEvent e) { events.push_back(e); });
        parent->addChild(b);
        return b;
    }

    std::shared_ptr<Scene> scene_;
};

TEST_F(ControlTest, TapFiresTouchDownThenUpInsideAndHighlightsWhileHeld) {
    std::vector<ControlEvent> events;
    auto b = addButton(scene_.get(), events);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    touches()->touchBegan(0, {210, 110});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getState(), Control::State::Highlighted);
    EXPECT_EQ(events, std::vector<ControlEvent>{ControlEvent::TouchDown});
    touches()->touchEnded(0, {210, 110});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::TouchUpInside}));
}

TEST_F(ControlTest, DragOutsideAndReleaseDoesNotFireUpInside) {
    std::vector<ControlEvent> events;
    auto b = addButton(scene_.get(), events);
    touches()->touchBegan(0, {200, 100});
    touches()->touchMoved(0, {400, 100});
    EXPECT_FALSE(b->isHighlighted());
    touches()->touchMoved(0, {205, 100});
    EXPECT_TRUE(b->isHighlighted());
    touches()->touchMoved(0, {400, 300});
    touches()->touchEnded(0, {400, 300});
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::TouchDragExit,
                                                 ControlEvent::TouchDragEnter, ControlEvent::TouchDragExit,
                                                 ControlEvent::TouchUpOutside}));
}

TEST_F(ControlTest, TouchesOutsideOrOnDisabledOrHiddenButtonsAreNotClaimed) {
    std::vector<ControlEvent> events;
    auto holder = Node::create();
    scene_->addChild(holder);
    auto b = addButton(holder.get(), events);
    touches()->touchBegan(0, {100, 100});  // left of the button
    touches()->touchEnded(0, {100, 100});
    b->setEnabled(false);
    EXPECT_EQ(b->getState(), Control::State::Disabled);
    touches()->touchBegan(1, {200, 100});
    touches()->touchEnded(1, {200, 100});
    b->setEnabled(true);
    holder->setVisible(false);
    touches()->touchBegan(2, {200, 100});
    touches()->touchEnded(2, {200, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlTest, ButtonDisabledWhileHeldReportsNoUpInside) {
    std::vector<ControlEvent> events;
    auto b = addButton(scene_.get(), events);
    touches()->touchBegan(0, {200, 100});
    b->setEnabled(false);
    touches()->touchEnded(0, {200, 100});
    EXPECT_EQ(events, std::vector<ControlEvent>{ControlEvent::TouchDown});
}

TEST_F(ControlTest, StatesShowTheirOwnBackgroundAndTitleOrFallBackToNormal) {
    std::vector<ControlEvent> events;
    auto b = addButton(scene_.get(), events);
    auto pressed = background();
    b->setBackgroundForState(pressed, Control::State::Highlighted);
    b->setTitleForState("Down", Control::State::Highlighted);
    b->setTitleColorForState(colors::red, Control::State::Highlighted);
    auto normal = b->getBackgroundForState(Control::State::Normal);
    EXPECT_EQ(b->getBackgroundForState(Control::State::Disabled), normal);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(pressed->getContentSize(), Size(100, 40));

    touches()->touchBegan(0, {200, 100});
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(b->getTitleLabel()->getString(), "Down");
    EXPECT_EQ(b->getTitleLabel()->getColor(), colors::red);
    touches()->touchEnded(0, {200, 100});
    EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
    EXPECT_EQ(b->getTitleLabel()->getColor(), colors::white);
}

TEST_F(ControlTest, ZoomsWhilePressedAndReturnsToItsOwnScale) {
    std::vector<ControlEvent> events;
    auto b = addButton(scene_.get(), events);
    b->setScale(0.5f);
    touches()->touchBegan(0, {200, 100});
    Director::getInstance()->step(0.1f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.55f);
    touches()->touchEnded(0, {200, 100});
    Director::getInstance()->step(0.1f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.5f);
}

TEST_F(ControlTest, HandlerMayRemoveTheButtonItIsCalledFrom) {
    std::vector<ControlEvent> events;
    auto panel = Node::create();
    scene_->addChild(panel);
    std::weak_ptr<Button> weak;
    const void* key = nullptr;
    {
        auto b = addButton(panel.get(), events);
        weak = b;
        key = b.get();
        b->addHandler(ControlEvent::TouchUpInside, [&panel](Control*, ControlEvent) {
            panel->removeFromParent();
            panel.reset();
        });
    }
    touches()->touchBegan(0, {200, 100});
    touches()->touchEnded(0, {200, 100});
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(touches()->hasHandler(key));
    touches()->touchBegan(1, {200, 100});  // nothing left to answer
    EXPECT_EQ(events.size(), 2u);
}

// A swallowing priority-0 layer that claims everything, like the game's modal panels.
class ModalLayer : public Layer {
  public:
    static std::shared_ptr<ModalLayer> create() { return make<ModalLayer>(); }
    bool init() override {
        setTouchMode(TouchMode::Targeted);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return Layer::init();
    }
    bool onTouchBegan(Touch*) override {
        ++claimed;
        return true;
    }
    int claimed = 0;
};

TEST_F(ControlTest, ButtonsOfAModalLayerAreAskedFirstAndButtonsBelowGetNothing) {
    std::vector<ControlEvent> below, onTop;
    addButton(scene_.get(), below);
    auto modal = ModalLayer::create();
    addButton(modal.get(), onTop)->setPosition(200, 300);
    scene_->addChild(modal);

    touches()->touchBegan(0, {200, 300});  // the modal layer's button
    touches()->touchEnded(0, {200, 300});
    EXPECT_EQ(onTop, (std::vector<ControlEvent>{ControlEvent::TouchDown, ControlEvent::TouchUpInside}));
    EXPECT_EQ(modal->claimed, 0);

    touches()->touchBegan(1, {200, 100});  // over the button beneath the panel
    touches()->touchEnded(1, {200, 100});
    EXPECT_EQ(modal->claimed, 1);
    EXPECT_TRUE(below.empty());

    modal->removeFromParent();
    touches()->touchBegan(2, {200, 100});
    EXPECT_EQ(below, std::vector<ControlEvent>{ControlEvent::TouchDown});
}

TEST_F(ControlTest, LowerPriorityNumberIsAskedFirst) {
    std::vector<ControlEvent> first, second;
    addButton(scene_.get(), first, -5);
    addButton(scene_.get(), second, 0);  // registered later, but a higher number
    touches()->touchBegan(0, {200, 100});
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
}

// --- Slider ----------------------------------------------------------------------------------------------

class SliderTest : public ControlTest {
  protected:
    SliderPtr addSlider() {
        auto s = Slider::create(Sprite::createWithTexture(blankTexture(200, 10)),
                                Sprite::createWithTexture(blankTexture(200, 10)),
                                Sprite::createWithTexture(blankTexture(20, 30)));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 100);  // spans x 100 … 300
        s->addHandler(ControlEvent::ValueChanged, [this](Control* c, ControlEvent) {
            values_.push_back(static_cast<Slider*>(c)->getValue());
        });
        scene_->addChild(s);
        return s;
    }
    std::vector<float> values_;
};

TEST_F(SliderTest, FollowsTheFingerAndReportsEveryChange) {
    auto s = addSlider();
    EXPECT_EQ(s->getContentSize(), Size(200, 30));
    // The thumb's centre travels from x 10 to 190 of the slider (half a 20 wide thumb inside each end).
    touches()->touchBegan(0, {200, 110});
    EXPECT_FLOAT_EQ(s->getValue(), 0.5f);
    touches()->touchMoved(0, {245, 140});  // off the slider vertically: still followed
    EXPECT_FLOAT_EQ(s->getValue(), 0.75f);
    touches()->touchMoved(0, {500, 110});
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
    touches()->touchEnded(0, {500, 110});
    EXPECT_EQ(values_, (std::vector<float>{0.5f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(s->getThumb()->getPositionX(), 190);
    EXPECT_FLOAT_EQ(s->getProgressBar()->getPercentage(), 100);
}

TEST_F(SliderTest, AFingerAtEitherVisibleEndGivesTheBoundExactly) {
    auto s = addSlider();
    struct Case {
        float x;  // in the slider, which is 200 wide with a 20 wide thumb
        float value;
    } cases[] = {{-8, 0},         {0, 0},   {4, 0},   {10, 0},  {10.9f, 0.005f}, {100, 0.5f},
                 {189, 0.99444f}, {190, 1}, {196, 1}, {200, 1}, {208, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        s->setValue(0.5f);
        touches()->touchBegan(0, {100 + c.x, 110});
        touches()->touchEnded(0, {100 + c.x, 110});
        if (c.value == 0 || c.value == 1) {
            EXPECT_EQ(s->getValue(), c.value);  // exactly, not nearly
        } else {
            EXPECT_NEAR(s->getValue(), c.value, 1e-4f);
        }
    }
    s->setValue(0);
    EXPECT_FLOAT_EQ(s->getThumb()->getPositionX(), 10);  // against the left end, not half past it
    EXPECT_FLOAT_EQ(s->getProgressBar()->getPercentage(), 0);
}

TEST_F(SliderTest, RangeClampsValuesAndTouchesOffTheSliderAreIgnored) {
    auto s = addSlider();
    s->setMinimumValue(10);
    s->setMaximumValue(20);
    EXPECT_FLOAT_EQ(s->getValue(), 10);
    s->setValue(15);
    EXPECT_FLOAT_EQ(s->getThumb()->getPositionX(), 100);
    s->setValue(99);
    EXPECT_FLOAT_EQ(s->getValue(), 20);
    s->setValue(20);  // unchanged: no event
    EXPECT_EQ(values_, (std::vector<float>{10, 15, 20}));

    touches()->touchBegan(0, {200, 200});  // above the slider
    touches()->touchBegan(1, {95, 110});   // within half a thumb of the left end
    EXPECT_FLOAT_EQ(s->getValue(), 10);
}

}  // namespace
