// Command-line parsing.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void printUsage(const char* program) {
    std::printf(
        "usage: %s [options]\n"
        "  --help              show this text\n"
        "  --version           print the version\n"
        "  --headless          no window, no audio; runs as fast as it can on a manual clock\n"
        "  --seconds S         stop after S game seconds\n"
        "  --assets DIR        resource root (default: assets/ beside the program)\n"
        "  --data-dir DIR      writable directory for the record and settings\n"
        "  --log FILE          also write the log to FILE\n",
        program);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", argv[0], name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            if (end == v || *end != '\0' || o.seconds < 0) {
                std::fprintf(stderr, "%s: --seconds wants a number of seconds\n", argv[0]);
                return std::nullopt;
            }
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return std::nullopt;
            o.assets = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--log") {
            const char* v = value("--log");
            if (!v) return std::nullopt;
            o.logFile = v;
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a.c_str());
            return std::nullopt;
        }
    }
    return o;
}
