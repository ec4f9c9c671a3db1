// The steps of the first-run tutorial, in the order the script runs them. The numbers are fixed: the fight's
// widgets check them when they are used and the soldier manager's field check creates the waves by them.
// Also the battlefield the tutorial is fought on.
#pragma once

enum GuideStep : int {
    GuideStep_begin = 0,
    GuideStep_firstWave = 1,
    GuideStep_move = 2,
    GuideStep_strike = 3,
    GuideStep_gold = 4,
    GuideStep_secondWave = 5,
    GuideStep_skillSoldier = 6,
    GuideStep_skillRelease = 7,
    GuideStep_onlineReward = 8,
    GuideStep_settingsBar = 9,
    GuideStep_settings = 10,
    GuideStep_helpButton = 11,
    GuideStep_help = 12,
};

// The battlefield (its id in the battlefield table) the tutorial is fought on.
inline constexpr int kGuideBattlefield = 40001;
