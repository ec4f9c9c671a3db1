// The player's lifetime statistics read from a record without starting the game: gold staked and won, the
// return they make, gold, title, integral, lottery spins and completions. The record is opened read-only,
// without creating any file beside it, and no lock is taken, so it can be read while a game plays on it, in
// a read-only folder and in another user's; a column an older record lacks reads as its initial value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PlayerStats {
    int64_t totleCost = 0;  // lifetime gold staked on strikes
    int64_t totleGain = 0;  // lifetime gold won by play
    int64_t gold = 0;
    int titleLevel = 1;
    int64_t integral = 0;
    int wheelTimes = 0;   // lottery spins ever made
    int completions = 0;  // battlefields completed (the final general felled)
    int64_t potGold = 0;  // what the treasure bowl holds now
    int loginStreak = 0;  // consecutive login days of the login week
    int visits = 0;       // times the battlefield selection was entered

    // totleGain / totleCost; 0 before anything was staked.
    double returnOfPlay() const;
    // The figures as lines of "name: value" text.
    std::string text() const;
    // The figures as one JSON object.
    std::string json() const;
};

// Reads the record at path; nothing (with the reason in error) when it is missing, not a record or
// unreadable.
std::optional<PlayerStats> readPlayerStats(const std::string& path, std::string& error);
