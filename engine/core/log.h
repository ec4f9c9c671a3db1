// The engine's printf-style log: lines go to stderr, optionally to a file, and to a sink tests can install.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Log {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one formatted line (a newline is added).
    static void write(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // Also appends every line to this file; an empty path stops it. Returns false when the file cannot be
    // opened.
    static bool setFile(const std::string& path);
    // Replaces stderr output with the sink (null restores stderr). For tests and tools.
    static void setSink(Sink sink);
};

}  // namespace engine

// Shorthand used everywhere in the game.
#define ENGINE_LOG(...) ::engine::Log::write(__VA_ARGS__)
