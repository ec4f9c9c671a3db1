// The treasure-bowl payout: when the last general of a group falls with a full bowl, the bowl is emptied and
// its current payout is paid at once; the bowl picture pops in at the window centre with a reward coin.
#pragma once

#include <memory>

#include "engine/core/node.h"

class GoldPot : public engine::Node {
  public:
    static std::shared_ptr<GoldPot> create() { return make<GoldPot>(); }

    // Reads the payout of the bowl level in force, empties the bowl and pays it.
    bool initContent() override;
    // Moves to the window centre, pops in, and flies the reward coin.
    void onEnter() override;
    const char* typeName() const override { return "GoldPot"; }

    int getWinnings() const { return winnings_; }

  private:
    int winnings_ = 0;
};
