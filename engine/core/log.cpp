// Log output: formatting once, then stderr (or the installed sink) and the optional log file.
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
FILE*& logFile() {
    static FILE* f = nullptr;
    return f;
}
Log::Sink& logSink() {
    static Log::Sink s;
    return s;
}
}  // namespace

void Log::write(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (FILE* f = logFile()) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fflush(f);
    }
}

bool Log::setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (logFile()) std::fclose(logFile());
    logFile() = nullptr;
    if (path.empty()) return true;
    logFile() = std::fopen(path.c_str(), "a");
    return logFile() != nullptr;
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

}  // namespace engine
