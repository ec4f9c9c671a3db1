// The player's lifetime statistics read from a record without starting the game: the gold account (what
// play took and paid, the return that makes, the gifts and the warriors bought), the strike stakes and gains
// the payout controller keeps, gold, title, integral, lottery spins and completions. The record is opened
// read-only, without creating any file beside it, and no lock is taken, so it can be read while a game plays
// on it, in a read-only folder and in another user's; a column an older record lacks reads as its initial
// value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/record/gold_ledger.h"

struct PlayerStats {
    // Every flow of gold since the record gained the account's columns (0 for those it lacks).
    GoldLedger ledger;
    int64_t totleCost = 0;  // lifetime strike stakes at the battlefield's rate, without the chain's multiple
    int64_t totleGain = 0;  // lifetime gold credited for fallen soldiers
    int64_t gold = 0;
    int titleLevel = 1;
    int64_t integral = 0;
    int wheelTimes = 0;   // lottery spins ever made
    int completions = 0;  // battlefields completed (the final general felled)
    int64_t potGold = 0;  // what the treasure bowl holds now
    int loginStreak = 0;  // consecutive login days of the login week
    int visits = 0;       // times the battlefield selection was entered

    // What play paid over what it took, from the account; 0 before play took anything.
    double returnOfPlay() const { return ledger.returnOfPlay(); }
    // The figures as lines of "name: value" text.
    std::string text() const;
    // The figures as one JSON object.
    std::string json() const;
};

// Reads the record at path; nothing (with the reason in error) when it is missing, not a record or
// unreadable.
std::optional<PlayerStats> readPlayerStats(const std::string& path, std::string& error);
