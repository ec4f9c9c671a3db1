// The plate shared by the title and gold bars: a dark gauge frame whose left middle is the widget's origin, a
// gold fill bar growing from the left inside it and an ink blot at its left end. Subclasses add their label
// and icon on the frame and set the bar's fill.
#pragma once

#include "engine/core/node.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"

class CommonFrameBar : public engine::Node {
  public:
    bool initContent() override;

    engine::Sprite* getFrame() const { return frame_.get(); }
    engine::ProgressBar* getBar() const { return bar_.get(); }

    // value / full × 100, clamped to 0 … 100; a full value of 0 or less counts as a full bar.
    static float fillPercentage(float value, float full);

  protected:
    CommonFrameBar() = default;

    // The frame's centre in its own space, where the plate's text goes (8 below it).
    engine::Vec2 textPosition() const;
    // The point at the frame's left end where the ink blot and the icon sit.
    engine::Vec2 iconPosition() const;

    engine::SpritePtr frame_;
    engine::ProgressBarPtr bar_;
};
