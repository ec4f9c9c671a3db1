// Temporary folders of the test programs: each one made fresh under the system temporary directory and
// removed with its contents when the program ends, so that a run leaves nothing behind however many tests
// make one. Only the process that made a folder removes it: a forked child that exits does not take its
// parent's folders with it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

namespace detail {
// What the program removes when it ends.
class Leftovers {
  public:
    static Leftovers& instance() {
        static Leftovers leftovers;
        return leftovers;
    }
    void add(const std::filesystem::path& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(path);
    }
    ~Leftovers() {
        if (::getpid() != owner_) return;
        std::error_code ec;
        for (const auto& path : paths_) std::filesystem::remove_all(path, ec);
    }

  private:
    Leftovers() = default;
    const pid_t owner_ = ::getpid();
    std::mutex mutex_;
    std::vector<std::filesystem::path> paths_;
};
}  // namespace detail

// Removes path (a file, or a folder with everything in it) when the test program ends.
inline void removeAtExit(const std::filesystem::path& path) {
    detail::Leftovers::instance().add(path);
}

// A new empty folder under the system temporary directory, named tessarind-<tag>-<random digits>; removed
// when the program ends.
inline std::filesystem::path freshTempFolder(const std::string& tag) {
    static std::mt19937_64 digits{std::random_device{}()};
    static std::mutex mutex;
    std::filesystem::path dir;
    {
        std::lock_guard<std::mutex> lock(mutex);
        do {
            dir = std::filesystem::temp_directory_path() /
                  ("tessarind-" + tag + "-" + std::to_string(digits()));
        } while (!std::filesystem::create_directories(dir));  // false: taken already; throws when it cannot
    }
    removeAtExit(dir);
    return dir;
}

}  // namespace testsupport
