// The gold account's columns and sums.
#include "game/record/gold_ledger.h"

const char* goldFlowColumn(GoldFlow flow) {
    switch (flow) {
        case GoldFlow::strikes:
            return "goldToStrikes";
        case GoldFlow::blows:
            return "goldToBlows";
        case GoldFlow::spins:
            return "goldToSpins";
        case GoldFlow::falls:
            return "goldFromFalls";
        case GoldFlow::bowl:
            return "goldFromBowl";
        case GoldFlow::loginReward:
            return "goldFromLoginRewards";
        case GoldFlow::onlineReward:
            return "goldFromOnlineRewards";
        case GoldFlow::taskReward:
            return "goldFromTasks";
        case GoldFlow::titleReward:
            return "goldFromTitles";
        case GoldFlow::handout:
            return "goldFromHandouts";
        case GoldFlow::purchases:
            return "goldToWarriors";
    }
    return "";
}

int64_t GoldLedger::takenByPlay() const {
    return (*this)[GoldFlow::strikes] + (*this)[GoldFlow::blows] + (*this)[GoldFlow::spins];
}

int64_t GoldLedger::paidByPlay() const {
    return (*this)[GoldFlow::falls] + (*this)[GoldFlow::bowl];
}

int64_t GoldLedger::gifts() const {
    return (*this)[GoldFlow::loginReward] + (*this)[GoldFlow::onlineReward] + (*this)[GoldFlow::taskReward] +
           (*this)[GoldFlow::titleReward] + (*this)[GoldFlow::handout];
}

double GoldLedger::returnOfPlay() const {
    const int64_t taken = takenByPlay();
    return taken > 0 ? static_cast<double>(paidByPlay()) / static_cast<double>(taken) : 0;
}
