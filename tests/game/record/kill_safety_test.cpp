// Kill-safety of the record: a child process makes thousands of changes through UserData and is killed with
// SIGKILL at a random moment; the reopened record must be intact and hold a value the child had written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "game/record/sql_manager.h"
#include "game/record/user_data.h"
#include "tests/game/record/record_test_support.h"

using testsupport::sqliteCli;
using testsupport::TempDir;

namespace {
constexpr int kChanges = 200000;  // more than the child can make before it is killed

// The child: writes gold = base + i and the progress of battlefield 7 = base + i, and reports each i on the
// pipe once both commits have returned; it changes scenes now and then, as play does.
[[noreturn]] void child(const std::string& writable, int fd, int base) {
    engine::Log::setSink([](const std::string&) {});
    testsupport::useRoots(testsupport::fixtureRoot(), writable);
    UserData* u = UserData::getInstance();
    for (int i = 1; i <= kChanges; ++i) {
        u->setCurrentMoney(base + i);
        u->setChapterStatus(7, base + i);
        if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        // Now and then a scene change, at which the keeper checkpoints and starts the log over.
        if (i % 700 == 0) SQLManager::getInstance()->checkpointNow();
    }
    _exit(0);
}
}  // namespace

TEST(KillSafety, ARecordKilledMidWriteReopensIntactWithAWrittenValue) {
    ASSERT_TRUE(testsupport::sqliteCliAvailable());
    TempDir dir;
    std::string db = dir.file("tessarindDb.db");
    std::mt19937 rng(std::random_device{}());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int base = (round + 1) * 100000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child(dir.path(), fds[1], base);
        }
        close(fds[1]);
        // Kill at a random moment after the child has made a few thousand changes (background checkpoints
        // and log restarts included), while it keeps writing.
        const int killAt = std::uniform_int_distribution<int>(2000, 6000)(rng);
        const int extraUs = std::uniform_int_distribution<int>(0, 3000)(rng);
        int last = 0, v = 0;
        bool killed = false;
        while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
            last = v;
            if (!killed && v >= killAt) {
                usleep(static_cast<useconds_t>(extraUs));
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
        ASSERT_GE(last, killAt);
        ASSERT_LT(last, kChanges) << "the child finished before it was killed";

        // An independent reader first: the file and its log are intact.
        EXPECT_EQ(sqliteCli(db, "pragma integrity_check"), "ok");
        int gold = std::stoi(sqliteCli(db, "select gold from roleTable"));
        // Every reported change was committed; at most the one in flight may have landed after it.
        EXPECT_GE(gold, base + last);
        EXPECT_LE(gold, base + last + 1);
        std::string progress = sqliteCli(db, "select chapterStatus from roleTable");
        int written = std::stoi(progress.substr(2));
        EXPECT_EQ(progress.substr(0, 2), "7_") << progress;
        EXPECT_TRUE(written == gold || written == gold - 1) << progress << " with gold " << gold;
        EXPECT_EQ(sqliteCli(db, "select count(*) from roleTable"), "1");
    }
}
