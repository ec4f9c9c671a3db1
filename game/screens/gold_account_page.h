// The settings panel's page of the player's gold account: in three columns what play took (strikes,
// soldiers' blows, paid lottery spins), what play paid (fallen soldiers, the treasure bowl) with the return
// that makes, and the gifts apart (login, online, task and title rewards, hand-outs), the same figures as
// the desktop program's --stats.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/widgets/label.h"
#include "game/record/gold_ledger.h"

class GoldAccountPage : public engine::Node {
  public:
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 160;

    static std::shared_ptr<GoldAccountPage> create() { return make<GoldAccountPage>(); }

    // The panel and the columns, from the player's account.
    bool initContent() override;
    // Shows the account as it stands now.
    void refresh();
    const char* typeName() const override { return "GoldAccountPage"; }

    // The return as the page shows it ("0.93"; "暂无", none yet, before play took anything).
    static std::string returnText(const GoldLedger& ledger);
    // The value labels' texts, column by column and top to bottom (for tests).
    std::vector<std::string> valueTexts() const;

  private:
    // One row: a name at the column's left, the value at its right; returns the value label.
    engine::Label* addRow(float x, float y, const char* name);

    engine::Label* took_[4] = {};
    engine::Label* paid_[4] = {};
    engine::Label* gifts_[6] = {};
};
