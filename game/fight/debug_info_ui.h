// A diagnostic read-out of the payout controller: stroke by stroke it tallies hits and dodges, the gain
// scores drawn and the cycle state from FightManager::getDebugInfo. No screen adds it; a developer can add it
// to any fight.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.h"

namespace engine {
class Label;
}

class DebugInfoUI : public engine::Layer {
  public:
    // Counter slots, in display order.
    enum Counter {
        Hits,
        Dodges,
        Score1,
        Score2,
        Score4,
        Score5,
        Score8,
        Score10,
        Score20,
        Score40,
        Score50,
        Score80,
        Score100,
        Strokes,
        CounterCount
    };

    static std::shared_ptr<DebugInfoUI> create() { return make<DebugInfoUI>(); }
    bool initContent() override;
    // Zeroes the counters and starts listening to "noticeDebugInfo".
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "DebugInfoUI"; }

    // Tallies the last stroke and rewrites the read-out.
    void updateInfo();

    int getCounter(Counter c) const { return counters_[c]; }
    engine::Label* getLabel() const { return label_.get(); }

  private:
    std::shared_ptr<engine::Label> label_;
    std::array<int, CounterCount> counters_{};
};
