// What an autoplay run measured: strikes and their hits, fallen soldiers and generals, gold spent on strikes
// and lottery spins, gold paid to the player by every source, and the return to player (paid / spent). Formats
// the one-line summary and the JSON report.
#pragma once

#include <cstdint>
#include <string>

struct AutoplayFigures {
    int battlefield = 0;
    double seconds = 0;  // game seconds played
    int64_t strikes = 0;
    int64_t hits = 0;
    int64_t kills = 0;
    int64_t generals = 0;
    int64_t spent = 0;         // gold charged for strikes and spins
    int64_t spentOnSpins = 0;  // the spins' part of spent
    int64_t won = 0;           // gold paid by every source (fallen, skills, bowl, rewards, hand-outs)
    int64_t wonByFallen = 0;   // the part of won credited for fallen soldiers (strikes, skills, lottery multiples)
    int64_t blows = 0;         // gold lost to soldiers' blows
    int64_t skills = 0;
    int64_t spins = 0;
    int64_t claims = 0;        // online rewards claimed
    int64_t goldStart = 0, goldEnd = 0;

    // won / spent; 0 before anything was spent.
    double rtp() const;
    // wonByFallen / spent: the return of the fight alone.
    double fightRtp() const;
    // "autoplay: battlefield=… seconds=… strikes=… hits=… kills=… generals=… spent=… won=… rtp=…"
    std::string line() const;
    // The same figures and the breakdown as one JSON object.
    std::string json() const;
};
