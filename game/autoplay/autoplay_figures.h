// What an autoplay run measured: strikes and their hits, fallen soldiers and generals, the gold play took
// (strikes, soldiers' blows and lottery spins), the gold play paid out (fallen soldiers, skills, the
// lottery's multiples and the treasure bowl) and the return to player (paid out / taken, the figure the
// player's own statistics show), and apart from those the gifts that do not depend on play (title rewards,
// daily tasks, the online reward, the low-gold hand-out). Formats the one-line summary and the JSON report.
#pragma once

#include <cstdint>
#include <string>

struct AutoplayFigures {
    const char* bot = "expert";  // the bot's model
    int battlefield = 0;
    double seconds = 0;  // game seconds played
    int64_t strikes = 0;
    int64_t hits = 0;
    int64_t emptyStrikes = 0;         // strikes with no soldier in their box
    int64_t spentOnEmptyStrikes = 0;  // what they cost
    int64_t kills = 0;
    int64_t generals = 0;
    int64_t spent = 0;         // gold play took: strikes, spins and blows
    int64_t spentOnSpins = 0;  // the spins' part of spent
    int64_t won = 0;           // gold the play paid out: wonByFallen + wonByBowl
    int64_t wonByFallen =
        0;  // the part of won credited for fallen soldiers (strikes, skills, lottery multiples)
    int64_t wonByBowl = 0;  // the part of won the treasure bowl paid
    // wonByFallen by what felled the soldiers: strikes, skills (the warrior's and the skill soldiers'),
    // generals at multiple 1 and the lottery's multiples above 1. Estimated from each fall's worth when it
    // happened and scaled to add up to wonByFallen, which is booked exactly.
    int64_t wonByStrikes = 0, wonBySkills = 0, wonByGenerals = 0, wonByLottery = 0;
    int64_t gifts = 0;  // gold given apart from play: title rewards, tasks, online reward, hand-outs
    int64_t blows = 0;  // the part of spent soldiers' blows took
    int64_t skills = 0;
    int64_t spins = 0;
    int64_t claims = 0;  // online rewards claimed
    int64_t goldStart = 0, goldEnd = 0;
    int64_t goldLow = 0;  // the least gold held at any moment of the run

    // won / spent; 0 before anything was spent.
    double rtp() const;
    // won / the stakes (strikes and spins, without the blows): what the payout controller returns.
    double stakeRtp() const;
    // wonByFallen / spent: the return of the fight alone.
    double fightRtp() const;
    // (won + gifts) / spent: everything the player was given.
    double allSourcesRtp() const;
    // "autoplay: battlefield=… seconds=… strikes=… hits=… kills=… generals=… spent=… won=… rtp=…"
    std::string line() const;
    // The same figures and the breakdown as one JSON object.
    std::string json() const;
};
