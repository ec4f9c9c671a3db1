// Shows one tip bubble at a time next to a point of the window (the HUD element the player touched): it pops
// in on the tips layer, stands for two seconds and pops out. A tip asked for while one is showing is dropped.
// The manager holds the bubble until its timer has fired, so a bubble whose scene went away meanwhile is only
// forgotten.
#pragma once

#include <memory>

#include "engine/core/geometry.h"
#include "game/data/singleton.h"
#include "game/ui/common_tips.h"

class TipsManager : public Singleton<TipsManager> {
  public:
    bool init() {
        isShowing_ = false;
        tips_.reset();
        return true;
    }

    // Shows a tip with the text referring to point (window coordinates), unless one is showing.
    void showTips(const char* text, engine::Vec2 point);
    // A new bubble with the text.
    std::shared_ptr<CommonTips> createTips(const char* text);
    // The timer's callback: hides the current tip and forgets it.
    void hideHandler();
    // The centre of the current bubble for a point: above it, or below it near the top edge, kept inside the
    // window's width.
    engine::Vec2 getTipsPosition(engine::Vec2 point) const;

    bool isShowing() const { return isShowing_; }
    CommonTips* getCurrentTips() const { return tips_.get(); }

    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kGap = 50;

  private:
    bool isShowing_ = false;
    std::shared_ptr<CommonTips> tips_;
};
