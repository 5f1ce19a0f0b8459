/*
 * Checks who may write a settings store, by running the game program as a child process and by
 * opening sessions inside the test process. The fixture stores Coins = 777 in a temporary
 * directory and keeps the file's bytes, so later reads show whether a run that should have been
 * turned away changed anything. The tests aim output options at the store's own files, start a
 * second game on a store in use, and kill a game that holds one. Exit code 2 is expected for a
 * refused output file and 1 for a store in use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "hosts/common/Session.h"
#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

class StoreGuard : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeding goes through the program itself. A failure here is fatal in SetUp, so gtest
        // skips the test body.
        ASSERT_EQ(settings({"set", "Coins", "777"}).exitCode, 0);
        original_ = readWhole(store());
    }
    // Wraps the words on both sides: {"get", "Coins"} runs as settings get Coins --data-dir
    // followed by the temporary directory.
    RunResult settings(std::vector<std::string> words) {
        words.insert(words.begin(), "settings");
        words.insert(words.end(), {"--data-dir", data_.path().string()});
        return runDashfield(words, env());
    }
    // XDG_DATA_HOME points into home_, so a run without --data-dir looks for the player's store
    // there and not in the real home of whoever runs the tests.
    std::vector<std::string> env() const {
        return {std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content",
                "XDG_DATA_HOME=" + (home_ / "xdg").string()};
    }
    std::filesystem::path store() const { return data_ / "settings.db"; }
    std::string dir() const { return data_.path().string(); }

    TempDir data_;
    TempDir home_;
    std::string original_;
};

// An output file that is one of the store's own is refused before anything is opened for writing: by
// its name, through a link, under a hard link, and for the player's own store when no --data-dir is given.
TEST_F(StoreGuard, OutputOverTheStoresOwnFilesIsRefusedBeforeAnythingIsWritten) {
    const std::string dir = data_.path().string();
    std::filesystem::create_symlink(store(), home_ / "link");
    // Unlike the symbolic link, a hard link holds no path back to the store; only the identity of
    // the file ties the two names together.
    std::filesystem::create_hard_link(store(), home_ / "hard");
    // Only the directory is made. The player's settings.db does not exist yet, so its case must be
    // refused by path alone.
    std::filesystem::create_directories(home_ / "xdg" / "dashfield");
    const std::string players = (home_ / "xdg" / "dashfield" / "settings.db").string();
    // file is the path the message must name, which can differ from the one given: the link and
    // the hard link are both reported as settings.db in the data directory, and the path with ".."
    // in its plain form.
    struct Case {
        std::vector<std::string> args;
        std::string option;
        std::string file;
    };
    const std::vector<Case> cases{
        {{"play", "--headless", "--data-dir", dir, "--trace", store().string()}, "--trace", store().string()},
        {{"play", "--headless", "--data-dir", dir, "--trace", dir + "/settings.db-wal"},
         "--trace",
         dir + "/settings.db-wal"},
        {{"play", "--headless", "--data-dir", dir, "--trace",
          dir + "/../" + data_.path().filename().string() + "/settings.db-shm"},
         "--trace",
         dir + "/settings.db-shm"},
        {{"play", "--headless", "--data-dir", dir, "--trace", (home_ / "link").string()},
         "--trace",
         store().string()},
        {{"play", "--headless", "--data-dir", dir, "--trace", (home_ / "hard").string()},
         "--trace",
         store().string()},
        {{"play", "--headless", "--trace", players}, "--trace", players},
        {{"--data-dir", dir, "--record", store().string()}, "--record", store().string()},
        {{"--data-dir", dir, "--screenshot", (home_ / "link").string(), "--at", "1"},
         "--screenshot",
         store().string()},
        {{"--data-dir", dir, "--trace", dir + "/settings.db-wal"}, "--trace", dir + "/settings.db-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult run = runDashfield(c.args, env());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        // The trailing space makes the whole option word match.
        EXPECT_THAT(run.err, HasSubstr(c.option + " "));
        EXPECT_THAT(run.err, HasSubstr("is the settings store's own file " + c.file)) << run.err;
        // The cases share one store, so a write in one of them also fails this check in the cases
        // after it.
        EXPECT_EQ(readWhole(store()), original_) << "the store was written";
        EXPECT_FALSE(std::filesystem::exists(dir + "/settings.db-wal")) << "the store was opened";
    }
    EXPECT_EQ(settings({"get", "Coins"}).out, "777\n");
    // A file of the same name elsewhere is no store's.
    const RunResult elsewhere = runDashfield({"play", "--headless", "--seconds", "0.1", "--data-dir", dir,
                                              "--trace", (home_ / "settings.db").string()},
                                             env());
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
}

// While one game plays on a store, a second game says so and stops, a change waits, and a look reads
// without writing.
TEST_F(StoreGuard, OneGameOwnsAStoreAtATime) {
    SessionOptions options;
    options.dataDir = data_.path();
    options.contentDir = std::filesystem::path(DASH_SOURCE_DIR) / "content";
    std::string error;
    // The session lives in the test process, so the owner named in the expected message is
    // getpid(). It must stay open until the reset below.
    std::unique_ptr<Session> first = Session::open(options, error);
    ASSERT_TRUE(first) << error;
    const std::string inUse = "settings store " + store().string() + " is in use by another game (process " +
                              std::to_string(getpid()) + ")";

    const RunResult second =
        runDashfield({"play", "--headless", "--seconds", "1", "--data-dir", dir()}, env());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(linesOf(second.err).size(), 1u) << second.err;
    EXPECT_THAT(second.err, HasSubstr(inUse));
    std::string secondError;
    // The same process is refused too, so ownership has to tell sessions apart and not just
    // processes.
    EXPECT_FALSE(Session::open(options, secondError));
    EXPECT_THAT(secondError, HasSubstr(inUse));

    const RunResult set = settings({"set", "Coins", "5"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_THAT(set.err, HasSubstr(inUse));
    const RunResult get = settings({"get", "Coins"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "777\n");
    EXPECT_EQ(get.err, "");
    const RunResult list = settings({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("Coins = 777"));
    // The fallback is -1, so 777 can only come from the store: the refused set left it unchanged.
    EXPECT_EQ(first->store().readInt("Coins", -1), 777);

    // Destroying the session gives up ownership; without this the next run would end with exit
    // code 1 like the second game.
    first.reset();
    const RunResult after =
        runDashfield({"play", "--headless", "--seconds", "0.1", "--data-dir", dir()}, env());
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// The kernel lets go of a killed game's ownership: kill -9 never leaves a store locked.
TEST_F(StoreGuard, AKilledGameLeavesNoLockBehind) {
    // The long play time keeps the game running until it is killed. The strings must outlive the
    // spawn, because pointers refers to their characters.
    std::vector<std::string> argv{DASH_BINARY, "play",       "--headless", "--seconds",
                                  "100000",    "--data-dir", dir()};
    std::vector<char*> pointers;
    for (std::string& word : argv)
        pointers.push_back(word.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string content = std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content";
    std::vector<char*> environment{const_cast<char*>(content.c_str()), nullptr};
    pid_t game = 0;
    ASSERT_EQ(posix_spawn(&game, pointers[0], &actions, nullptr, pointers.data(), environment.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    const std::filesystem::path lock = data_ / "settings.db.lock";
    // Waits at most 500 times 20 ms, about 10 seconds, for the lock file to hold the game's
    // process id as plain decimal text.
    for (int i = 0; i < 500 && readWhole(lock) != std::to_string(game); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readWhole(lock), std::to_string(game)) << "the game never took the store";
    // Shows that the store really is held before the kill; otherwise the success afterwards would
    // prove nothing.
    const RunResult whilePlaying =
        runDashfield({"play", "--headless", "--seconds", "0.1", "--data-dir", dir()}, env());
    EXPECT_EQ(whilePlaying.exitCode, 1) << whilePlaying.err;
    kill(game, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting makes sure the process has ended before the next game
    // tries the store, and collects its status.
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));

    // The test does not remove the lock file, so the next game must start despite whatever the
    // killed one left in it.
    const RunResult next =
        runDashfield({"play", "--headless", "--seconds", "0.1", "--data-dir", dir()}, env());
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(settings({"set", "Coins", "5"}).exitCode, 0);
}

}  // namespace
}  // namespace dash::test
