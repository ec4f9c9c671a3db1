// Command-line options of the desktop program.
#pragma once

#include <optional>
#include <string>

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    double seconds = -1;  // stop after this many game seconds; negative runs until the window closes
    std::string assets;
    std::string dataDir;
    std::string logFile;
};

// Parses argv; returns nothing (after printing why) when an option is unknown or lacks its value.
std::optional<Options> parseOptions(int argc, char** argv);
void printUsage(const char* program);
