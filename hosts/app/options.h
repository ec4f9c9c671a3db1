// Command-line options of the desktop program. Each option is one row of the table in options.cpp (its name,
// value, help text and how it sets a field here), so adding an option is a field and a row.
#pragma once

#include <optional>
#include <string>

#include "game/autoplay/bot_model.h"

// The battlefield the autoplay bot plays when no --fight is given.
inline constexpr int kAutoplayBattlefield = 40001;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool gallery = false;
    bool dumpTree = false;
    int windowWidth = 1136;
    int windowHeight = 640;
    double seconds = -1;     // stop after this many game seconds; negative runs until the window closes
    std::string screenshot;  // PNG of the frame at game time screenshotAt
    double screenshotAt = 0;
    std::string assets;
    std::string dataDir;
    std::string logFile;
    std::optional<std::string> serverUrl;  // stored as the version check's server configuration address
    int fight = 0;                // battlefield to open directly (developer switch); 0: the normal start
    int role = 0;                 // warrior of that fight; 0: the current or first free one
    double autoplay = -1;         // game seconds the autoplay bot plays; negative: no bot
    std::optional<BotModel> bot;  // how the bot plays; nothing: the expert
    std::string report;           // JSON file for the autoplay figures
    int title = 0;                // title level the autoplay's record starts at; 0: as the record has it
    int gold = 0;                 // gold the autoplay's record starts with; 0: as the record has it
    // Each game minute the autoplay checks the soak's invariants in-process (soldiers on stage, gold, bowl).
    bool checkInvariants = false;
    // Prints the player's lifetime statistics from the record and exits, without starting the game.
    bool stats = false;
    bool statsJson = false;  // the statistics as JSON
    // Set by the program itself, never on the command line: the game may not start, and the window shows
    // only this notice (with the button title) until it is closed.
    std::string refusal;
    std::string refusalButton;
};

// Parses argv; returns nothing (after printing why) when an option is unknown, lacks its value or has a bad
// one.
std::optional<Options> parseOptions(int argc, char** argv);
void printUsage(const char* program);
