// The data directory's lock: one holder at a time, released with its holder; anything but a regular file in
// its place refuses the start; a folder that cannot hold files goes unlocked (no record can be written
// there).
#include "hosts/app/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/game/data/data_test_support.h"
#include "tests/read_only_dir.h"

namespace {
using Result = DataDirLock::Result;

std::string dirOf(const testsupport::TempDir& t) {
    return t.path();
}
}  // namespace

TEST(DataDirLock, OneHolderAtATimeUntilItLetsGo) {
    testsupport::TempDir dir;
    auto first = std::make_unique<DataDirLock>();
    ASSERT_EQ(first->acquire(dirOf(dir)), Result::Locked);
    DataDirLock second;
    EXPECT_EQ(second.acquire(dirOf(dir)), Result::Busy);
    first.reset();
    EXPECT_EQ(second.acquire(dirOf(dir)), Result::Locked);
}

TEST(DataDirLock, AnythingButARegularFileInItsPlaceCannotBeLocked) {
    testsupport::LogCapture quiet;
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link", [](const std::string& p) { std::filesystem::create_symlink("/tmp", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        c.make(dirOf(dir) + DataDirLock::kFileName);
        DataDirLock lock;
        EXPECT_EQ(lock.acquire(dirOf(dir)), Result::Unavailable);
        DataDirLock again;
        EXPECT_EQ(again.acquire(dirOf(dir)), Result::Unavailable) << "two games would both go on";
    }
}

TEST(DataDirLock, AReadOnlyFolderIsLockedWhenItHasALockFileAndGoesUnlockedWithout) {
    testsupport::LogCapture quiet;
    testsupport::TempDir parent;
    std::ofstream(dirOf(parent) + "file").put('x');
    DataDirLock belowAFile;
    EXPECT_EQ(belowAFile.acquire(dirOf(parent) + "file/"), Result::Unwritable);

    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "lock file present" : "no lock file");
        testsupport::TempDir dir;
        if (withFile) std::ofstream(dirOf(dir) + DataDirLock::kFileName).put('\n');
        const Result expected = withFile ? Result::Locked : Result::Unwritable;
        const int rc = testsupport::runWithReadOnlyDir(dir.path(), [&] {
            DataDirLock lock;
            return lock.acquire(dirOf(dir)) == expected ? 0 : 1;
        });
        if (rc == testsupport::kNoMountNamespace) GTEST_SKIP() << "no mount namespace on this machine";
        EXPECT_EQ(rc, 0);
    }
}
