// The player's gold account by where each coin came from or went: what play took (strikes, soldiers' blows,
// paid lottery spins), what play paid (fallen soldiers, with skills and the lottery's multiples, and the
// treasure bowl), the gifts that do not depend on play (login, online, task and title rewards, the low-gold
// hand-out) and the warriors bought. The record keeps one column per flow, so the figures a player reads
// cover everything since the columns were added.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum class GoldFlow {
    // Taken by play.
    strikes,
    blows,
    spins,
    // Paid by play.
    falls,
    bowl,
    // Gifts.
    loginReward,
    onlineReward,
    taskReward,
    titleReward,
    handout,
    // Neither: gold exchanged for a warrior.
    purchases,
};

inline constexpr std::array<GoldFlow, 11> kGoldFlows = {
    GoldFlow::strikes,     GoldFlow::blows,       GoldFlow::spins,        GoldFlow::falls,
    GoldFlow::bowl,        GoldFlow::loginReward, GoldFlow::onlineReward, GoldFlow::taskReward,
    GoldFlow::titleReward, GoldFlow::handout,     GoldFlow::purchases,
};

// The record column that sums the flow.
const char* goldFlowColumn(GoldFlow flow);

struct GoldLedger {
    // The sum of each flow, indexed by the flow's place in kGoldFlows.
    std::array<int64_t, kGoldFlows.size()> sums{};

    int64_t& operator[](GoldFlow flow) { return sums[static_cast<size_t>(flow)]; }
    int64_t operator[](GoldFlow flow) const { return sums[static_cast<size_t>(flow)]; }
    // Strikes, blows and spins.
    int64_t takenByPlay() const;
    // Falls and the bowl.
    int64_t paidByPlay() const;
    // Login, online, task and title rewards and hand-outs.
    int64_t gifts() const;
    // paidByPlay / takenByPlay; 0 before play took anything.
    double returnOfPlay() const;
};
