// A horizontal slider: a track sprite, a progress sprite uncovered from the left up to the thumb, and a thumb
// sprite at the position of the value between the minimum and the maximum. The thumb stays on the track: its
// centre travels from half a thumb inside one end to half a thumb inside the other, so with the thumb against
// an end of the track the value is exactly the bound. A touch on the slider moves the thumb to the finger and
// follows it while held; every change of the value fires ValueChanged.
#pragma once

#include <memory>

#include "engine/widgets/control.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"

namespace engine {

class Slider : public Control {
  public:
    static std::shared_ptr<Slider> create(SpritePtr track, SpritePtr progress, SpritePtr thumb) {
        return make<Slider>(std::move(track), std::move(progress), std::move(thumb));
    }

    Slider(SpritePtr track, SpritePtr progress, SpritePtr thumb);
    bool init() override;

    // Clamped to the range; fires ValueChanged when the value changes.
    void setValue(float v);
    float getValue() const { return value_; }
    // Setting a bound keeps min <= max and the value inside the range.
    void setMinimumValue(float v);
    float getMinimumValue() const { return min_; }
    void setMaximumValue(float v);
    float getMaximumValue() const { return max_; }

    // The slider's box widened by half a thumb at each end, so the thumb can be caught at the ends.
    bool isTouchInside(const Touch& t) const override;
    const SpritePtr& getThumb() const { return thumb_; }
    const ProgressBarPtr& getProgressBar() const { return progress_; }

    const char* typeName() const override { return "Slider"; }

  protected:
    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;
    void touchCancelled(Touch& t) override;
    void needsLayout() override;

  private:
    float valueAt(const Touch& t) const;
    // Where the thumb's centre stands at the minimum, and how far it moves to the maximum.
    float thumbInset() const;
    float thumbTravel() const;

    SpritePtr track_, thumb_;
    SpritePtr progressSprite_;
    ProgressBarPtr progress_;
    float value_ = 0, min_ = 0, max_ = 1;
    bool tracking_ = false;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace engine
