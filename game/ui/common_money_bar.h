// The gold plate: the player's gold as a number beside a coin, over a bar that is full from 9999 gold on.
// Its holder calls updateBar when it hears "noticeUpdateMoney"; until then the plate keeps the old value.
#pragma once

#include <memory>

#include "engine/widgets/bitmap_label.h"
#include "game/data/asset_manifest.h"
#include "game/ui/common_frame_bar.h"

class CommonMoneyBar : public CommonFrameBar {
  public:
    static std::shared_ptr<CommonMoneyBar> create() { return make<CommonMoneyBar>(); }

    bool initContent() override;
    // Re-reads the gold and refreshes the bar and the number.
    void updateBar();

    engine::BitmapLabel* getMoneyLabel() const { return moneyLabel_.get(); }
    const char* typeName() const override { return "CommonMoneyBar"; }

    static constexpr int kFullGold = 9999;
    // The number's bitmap font.
    static constexpr const char* kFont = assets::kYellowNumFont;

  private:
    friend class engine::Node;
    CommonMoneyBar() = default;

    engine::BitmapLabelPtr moneyLabel_;
};
