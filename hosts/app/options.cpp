// Command-line parsing from one table of options.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

struct OptionSpec {
    const char* name;
    const char* value;  // the value's name in the usage text; null for a flag
    const char* help;
    // Stores the option; false when the value is not acceptable. Flags get a null value.
    std::function<bool(Options&, const char* value)> apply;
};

bool toSeconds(const char* v, double& out) {
    char* end = nullptr;
    double d = std::strtod(v, &end);
    if (end == v || *end != '\0' || !(d >= 0)) return false;
    out = d;
    return true;
}

bool toWindowSize(const char* v, int& w, int& h) {
    char* end = nullptr;
    long pw = std::strtol(v, &end, 10);
    if (end == v || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long ph = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || pw <= 0 || ph <= 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

auto flag(bool Options::*field) {
    return [field](Options& o, const char*) {
        o.*field = true;
        return true;
    };
}

auto text(std::string Options::*field) {
    return [field](Options& o, const char* v) {
        o.*field = v;
        return true;
    };
}

bool toId(const char* v, int& out) {
    char* end = nullptr;
    long id = std::strtol(v, &end, 10);
    if (end == v || *end != '\0' || id <= 0 || id > 2147483647L) return false;
    out = static_cast<int>(id);
    return true;
}

auto id(int Options::*field) {
    return [field](Options& o, const char* v) { return toId(v, o.*field); };
}

auto seconds(double Options::*field) {
    return [field](Options& o, const char* v) { return toSeconds(v, o.*field); };
}

const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = {
        {"--help", nullptr, "show this text", flag(&Options::help)},
        {"--version", nullptr, "print the version", flag(&Options::version)},
        {"--headless", nullptr, "no window, no audio; runs as fast as it can on a manual clock",
         flag(&Options::headless)},
        {"--window", "WxH", "window size in points (default 1136x640)",
         [](Options& o, const char* v) { return toWindowSize(v, o.windowWidth, o.windowHeight); }},
        {"--fullscreen", nullptr, "start in full screen (F11 toggles)", flag(&Options::fullscreen)},
        {"--seconds", "S", "stop after S game seconds", seconds(&Options::seconds)},
        {"--screenshot", "FILE", "write the frame at the time --at gives as a PNG",
         text(&Options::screenshot)},
        {"--at", "S", "game time of the screenshot (default 0: the first frame)",
         seconds(&Options::screenshotAt)},
        {"--dump-tree", nullptr, "print the running scene's node tree when the run ends",
         flag(&Options::dumpTree)},
        {"--assets", "DIR", "resource root (default: assets/ beside the program)", text(&Options::assets)},
        {"--data-dir", "DIR", "writable directory for the record and settings", text(&Options::dataDir)},
        {"--log", "FILE", "also write the log to FILE (in the window with a line of frame figures a minute)",
         text(&Options::logFile)},
        {"--server-url", "URL", "server configuration address of the version check (kept; empty: no check)",
         [](Options& o, const char* v) {
             o.serverUrl = v;
             return true;
         }},
        {"--gallery", nullptr, "show the widget gallery instead of the game", flag(&Options::gallery)},
        {"--fight", "ID", "open the fight on battlefield ID, past the selection screens (developer switch)",
         id(&Options::fight)},
        {"--role", "ID", "the warrior of --fight (default: the current or first free one)",
         id(&Options::role)},
        {"--autoplay", "S",
         "a bot plays the fight (40001 unless --fight) for S game seconds and prints its figures",
         seconds(&Options::autoplay)},
        {"--bot", "NAME", "how the autoplay bot plays: expert (default) or novice, as a new player does",
         [](Options& o, const char* v) { return (o.bot = botModelByName(v)).has_value(); }},
        {"--report", "FILE", "also write the autoplay figures to FILE as JSON", text(&Options::report)},
        {"--title", "N", "the autoplay starts at title level N (its integral set to that level's threshold)",
         id(&Options::title)},
        {"--gold", "N", "the autoplay starts with N gold", id(&Options::gold)},
        {"--check-invariants", nullptr,
         "each game minute the autoplay checks soldiers on stage, gold >= 0, bowl <= capacity and logs the "
         "node count; a broken one fails the run",
         flag(&Options::checkInvariants)},
        {"--stats", nullptr,
         "print the player's lifetime figures from the record (read-only, also while a game runs) and exit",
         flag(&Options::stats)},
        {"--json", nullptr, "with --stats: print the figures as JSON", flag(&Options::statsJson)},
    };
    return table;
}

}  // namespace

void printUsage(const char* program) {
    // The program's own name, as a manual page's synopsis shows it, wherever it was started from.
    std::printf("Usage: %s [options]\nOptions:\n", std::filesystem::path(program).filename().c_str());
    for (const auto& desc : optionTable()) {
        std::string left = std::string(desc.name) + (desc.value ? std::string(" ") + desc.value : "");
        std::printf("  %-20s%s\n", left.c_str(), desc.help);
    }
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    bool atGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h") a = "--help";
        const OptionSpec* desc = nullptr;
        for (const auto& s : optionTable()) {
            if (a == s.name) desc = &s;
        }
        if (!desc) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return std::nullopt;
        }
        const char* value = nullptr;
        if (desc->value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value (%s)\n", argv[0], desc->name, desc->value);
                return std::nullopt;
            }
            value = argv[++i];
        }
        if (!desc->apply(o, value)) {
            std::fprintf(stderr, "%s: bad value for %s: %s (wants %s)\n", argv[0], desc->name, value,
                         desc->value);
            return std::nullopt;
        }
        atGiven = atGiven || a == "--at";
    }
    if (atGiven && o.screenshot.empty()) {
        std::fprintf(stderr, "%s: --at needs --screenshot\n", argv[0]);
        return std::nullopt;
    }
    if (o.role != 0 && o.fight == 0) {
        std::fprintf(stderr, "%s: --role needs --fight\n", argv[0]);
        return std::nullopt;
    }
    if (o.bot && o.autoplay < 0) {
        std::fprintf(stderr, "%s: --bot needs --autoplay\n", argv[0]);
        return std::nullopt;
    }
    if (!o.report.empty() && o.autoplay < 0) {
        std::fprintf(stderr, "%s: --report needs --autoplay\n", argv[0]);
        return std::nullopt;
    }
    if ((o.title != 0 || o.gold != 0) && o.autoplay < 0) {
        std::fprintf(stderr, "%s: --title and --gold need --autoplay\n", argv[0]);
        return std::nullopt;
    }
    if (o.checkInvariants && o.autoplay < 0) {
        std::fprintf(stderr, "%s: --check-invariants needs --autoplay\n", argv[0]);
        return std::nullopt;
    }
    if (o.statsJson && !o.stats) {
        std::fprintf(stderr, "%s: --json needs --stats\n", argv[0]);
        return std::nullopt;
    }
    if (o.autoplay >= 0 && o.fight == 0) o.fight = kAutoplayBattlefield;
    return o;
}
