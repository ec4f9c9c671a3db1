// The big-win pop-up: a stroke or skill whose fallen soldiers are worth a lot shows the amount on a gold
// plate, pops in at the window centre, holds and goes. It pays nothing; the fallen are credited by the
// soldier manager.
#pragma once

#include <memory>

#include "engine/core/node.h"

class GainGold : public engine::Node {
  public:
    static std::shared_ptr<GainGold> create(int gold) { return make<GainGold>(gold); }
    explicit GainGold(int gold) : gold_(gold) {}

    bool initContent() override;
    // Moves to the window centre and runs the pop-in, hold and remove animation.
    void onEnter() override;
    const char* typeName() const override { return "GainGold"; }

    int getGold() const { return gold_; }

  private:
    int gold_;
};
