// Helpers shared by the game-data and player-record tests: a fresh temporary writable directory, the fixture
// resource root, and a log sink that collects lines.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

namespace testsupport {

inline std::string fixtureRoot() {
    return std::string(TESSARIND_SOURCE_DIR) + "/tests/fixtures/data/";
}
inline std::string contentRoot() {
    return std::string(TESSARIND_SOURCE_DIR) + "/content/";
}

// A directory under the system temporary directory, removed with its contents when the object goes.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessarind-data-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path_ + name).parent_path());
        std::ofstream(path_ + name, std::ios::binary) << text;
    }

  private:
    std::string path_;
};

// Collects every log line while it lives (and keeps stderr quiet).
class LogCapture {
  public:
    LogCapture() {
        engine::Log::setSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::Log::setSink(nullptr); }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

// Points the file system at a resource root and a writable directory.
inline void useRoots(const std::string& resources, const std::string& writable) {
    engine::FileSystem::getInstance()->setResourceRoot(resources);
    engine::FileSystem::getInstance()->setWritablePath(writable);
}

}  // namespace testsupport
