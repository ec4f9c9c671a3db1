// The title plate: the player's title name, a medallion with the title level ("Lv%d") and a bar showing the
// integral gathered towards the next title level. Used by battlefield selection and the fight HUD, which
// call updateBar when the integral changes.
#pragma once

#include <memory>

#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/label.h"
#include "game/ui/common_frame_bar.h"

class CommonTitleBar : public CommonFrameBar {
  public:
    static std::shared_ptr<CommonTitleBar> create() { return make<CommonTitleBar>(); }

    bool initContent() override;
    // Re-reads the title level and integral and refreshes the name, the bar and the level text.
    void updateBar();
    // The progress bar, so a holder can attach a touch area to it.
    engine::Node* getEventNode() const { return getBar(); }

    engine::BitmapLabel* getTitleLabel() const { return titleLabel_.get(); }
    engine::Label* getLevelLabel() const { return levelLabel_.get(); }
    const char* typeName() const override { return "CommonTitleBar"; }

  private:
    friend class engine::Node;
    CommonTitleBar() = default;

    engine::BitmapLabelPtr titleLabel_;
    engine::LabelPtr levelLabel_;
};
