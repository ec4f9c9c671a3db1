// Setting a damaged record aside whole, and the links that keep it as found.
#include "game/record/record_set_aside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "game/data/string_utils.h"
#include "game/record/time_manager.h"

namespace record_set_aside {
namespace {
bool fileExists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

const char* const kSuffixes[] = {"", "-wal", "-shm"};

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A copy of from made under to at once: a hard link, or (where the disk has none) a copy written under a
// temporary name and renamed, so that to is never a part of the file.
bool copyWhole(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    const std::string part = to + ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);
    if (std::filesystem::copy_file(from, part, ec) && std::rename(part.c_str(), to.c_str()) == 0) return true;
    std::filesystem::remove(part, ec);
    return false;
}

std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

void stepDone() {
    if (stepHook()) stepHook()();
}

void recoverHeld(const std::string& path, const std::string& held) {
    // Links left by a start that was cut short. Once the file itself is gone, the set-aside copy was whole
    // (the file is removed last, after the copy), and the links go. Otherwise a link whose original is
    // missing is what was found before the check, and is put back.
    const bool fileGone = !fileExists(path);
    for (const char* suffix : kSuffixes) {
        const std::string link = held + suffix, original = path + suffix;
        if (!fileExists(link)) continue;
        if (fileGone || sameFile(link, original)) {
            std::remove(link.c_str());
        } else if (!fileExists(original)) {
            std::rename(link.c_str(), original.c_str());
        } else {
            ENGINE_LOG("SQLManager: %s differs from %s; both are kept", link.c_str(), original.c_str());
        }
    }
}
}  // namespace

std::vector<std::string> linkAside(const std::string& path, const std::string& held) {
    // Hard links taken before SQLite opens the file keep the damaged files as found: opening may delete a
    // log it judges stale.
    recoverHeld(path, held);
    std::vector<std::string> linked;
    for (const char* suffix : kSuffixes) {
        std::string from = path + suffix, to = held + suffix;
        if (fileExists(from) && !fileExists(to) && ::link(from.c_str(), to.c_str()) == 0)
            linked.emplace_back(suffix);
    }
    return linked;
}

void dropLinks(const std::string& held, const std::vector<std::string>& linked) {
    for (const auto& suffix : linked) std::remove((held + suffix).c_str());
}

bool setAside(const std::string& path, const std::string& held, const std::vector<std::string>& linked) {
    const std::string stamp = StringUtils::int64ToString(TimeManager::getInstance()->getSystemTimeM());
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 1; fileExists(aside) || fileExists(aside + "-wal"); ++n)
        aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    auto source = [&](const char* suffix) {
        bool isLinked = std::find(linked.begin(), linked.end(), suffix) != linked.end();
        return (isLinked ? held : path) + suffix;
    };
    // 1. The whole copy under the new name, the log first and the file last: a copy with its file is whole.
    //    The -shm is only an index of the log and is not kept.
    for (const char* suffix : {"-wal", ""}) {
        if (!fileExists(source(suffix))) continue;
        if (!copyWhole(source(suffix), aside + suffix)) {
            ENGINE_LOG("SQLManager: cannot copy %s aside; the damaged record is left where it is",
                       source(suffix).c_str());
            std::remove((aside + "-wal").c_str());
            dropLinks(held, linked);
            return false;
        }
        stepDone();
    }
    // 2. Only then the originals, the file last (a start that finds it gone knows the copy is whole), and
    //    the links taken for the check.
    for (const std::string& base : {path, held}) {
        for (const char* suffix : {"-shm", "-wal", ""}) {
            const std::string name = base + suffix;
            if (fileExists(name) && std::remove(name.c_str()) == 0) stepDone();
        }
    }
    ENGINE_LOG("SQLManager: the record %s is damaged; moved to %s and starting a fresh record", path.c_str(),
               aside.c_str());
    return !fileExists(path) && !fileExists(path + "-wal");
}

void setStepHook(std::function<void()> hook) {
    stepHook() = std::move(hook);
}

}  // namespace record_set_aside
