// Autoplay summary and report formatting.
#include "game/autoplay/autoplay_figures.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace {
double ratio(int64_t a, int64_t b) {
    return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0;
}
}  // namespace

double AutoplayFigures::rtp() const {
    return ratio(won, spent);
}

double AutoplayFigures::stakeRtp() const {
    return ratio(won, spent - blows);
}

double AutoplayFigures::fightRtp() const {
    return ratio(wonByFallen, spent);
}

double AutoplayFigures::allSourcesRtp() const {
    return ratio(won + gifts, spent);
}

std::string AutoplayFigures::line() const {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "autoplay: battlefield=%d seconds=%.0f strikes=%lld hits=%lld kills=%lld generals=%lld spent=%lld "
        "won=%lld rtp=%.4f",
        battlefield, seconds, static_cast<long long>(strikes), static_cast<long long>(hits),
        static_cast<long long>(kills), static_cast<long long>(generals), static_cast<long long>(spent),
        static_cast<long long>(won), rtp());
    return text;
}

std::string AutoplayFigures::json() const {
    const nlohmann::ordered_json j = {
        {"bot", bot},
        {"battlefield", battlefield},
        {"seconds", seconds},
        {"strikes", strikes},
        {"hits", hits},
        {"empty_strikes", emptyStrikes},
        {"spent_on_empty_strikes", spentOnEmptyStrikes},
        {"kills", kills},
        {"generals", generals},
        {"spent", spent},
        {"won", won},
        {"rtp", rtp()},
        {"stake_rtp", stakeRtp()},
        {"spent_on_spins", spentOnSpins},
        {"won_by_fallen", wonByFallen},
        {"fight_rtp", fightRtp()},
        {"won_by_bowl", wonByBowl},
        {"won_by_strikes", wonByStrikes},
        {"won_by_skills", wonBySkills},
        {"won_by_generals", wonByGenerals},
        {"won_by_lottery", wonByLottery},
        {"gifts", gifts},
        {"all_sources_rtp", allSourcesRtp()},
        {"blows", blows},
        {"skills", skills},
        {"spins", spins},
        {"claims", claims},
        {"gold_start", goldStart},
        {"gold_end", goldEnd},
        {"gold_low", goldLow},
    };
    return j.dump(2) + "\n";
}
