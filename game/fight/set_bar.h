// The fold-out settings bar at the fight HUD's right edge: a toggle tab that unfolds a bar holding the
// settings button and the return button. Folded, the bar's background is detached but kept for the next
// unfolding.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"

class SetBar : public engine::Node {
  public:
    static std::shared_ptr<SetBar> create() { return make<SetBar>(); }

    bool initContent() override;
    // Registers the tutorial's screen point of the toggle tab.
    void onEnter() override;
    const char* typeName() const override { return "SetBar"; }

    // The toggle tab: folds the bar away or unfolds it.
    void showBtnHandler();
    // Unfolds the bar unless it is out already.
    void showBar();
    // The settings button: folds the bar and opens the settings pop-up over the fight.
    void openSet();
    // The return button: folds the bar and leaves the fight for battlefield selection.
    void back();

    bool isOpen() const { return open_; }
    engine::Sprite* getBarBackground() const { return background_.get(); }
    engine::Button* getToggleButton() const { return toggle_.get(); }
    engine::Button* getSettingsButton() const { return settings_.get(); }
    engine::Button* getReturnButton() const { return return_.get(); }

  private:
    engine::SpritePtr background_;
    engine::ButtonPtr toggle_;
    engine::ButtonPtr settings_;
    bool open_ = false;
    engine::ButtonPtr return_;
};
