/*
 * Checks that a write is durable once it has returned, even if the process dies at once. In each
 * of 20 trials a forked child writes to the store and signals through a pipe; the parent kills it,
 * reopens the file and expects that trial's values.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

constexpr int kFillers = 40;

// Runs in the forked child: writes, tells the parent the last write has returned, then waits for SIGKILL.
[[noreturn]] void writeThenWait(const std::filesystem::path& file, int trial, int ready) {
    // Stays 'x' if the store does not open, which lets the parent tell that from a finished write.
    char signal = 'x';
    if (auto store = SqliteStore::open(file, nullptr)) {
        for (int i = 0; i < kFillers; ++i)
            store->writeInt("filler" + std::to_string(i), trial);
        store->calmMoment();  // so that a checkpoint may be under way when the kill lands
        store->writeString("last", "trial " + std::to_string(trial));
        store->writeInt("trial", trial);
        signal = 'w';
        // _exit skips destructors and the exit handlers inherited from the test process.
        if (write(ready, &signal, 1) != 1) _exit(2);
        for (;;)
            pause();
    }
    if (write(ready, &signal, 1) != 1) _exit(2);
    _exit(1);
}

TEST(SqliteStoreKillTest, WriteSurvivesSigkillRightAfterItReturns) {
    test::TempDir dir;
    const auto file = dir / "settings.db";
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            writeThenWait(file, trial, ready[1]);
        }
        // With its own write end closed, the parent's read returns 0 if the child dies silently,
        // instead of blocking.
        close(ready[1]);
        char signal = 0;
        const auto got = read(ready[0], &signal, 1);
        close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(got, 1);
        ASSERT_EQ(signal, 'w') << "the child could not open the store";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::string report = "unset";
        auto store = SqliteStore::open(file, &report);
        ASSERT_TRUE(store) << report;
        EXPECT_EQ(report, "");
        // Trials share one file, so a lost write would show the previous trial's number.
        EXPECT_EQ(store->readInt("trial", -1), trial);
        EXPECT_EQ(store->readString("last", ""), "trial " + std::to_string(trial));
        for (int i = 0; i < kFillers; ++i)
            EXPECT_EQ(store->readInt("filler" + std::to_string(i), -1), trial) << i;
    }
}

}  // namespace
}  // namespace dash
