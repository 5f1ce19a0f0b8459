#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

class StoreGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(settings({"set", "Coins", "777"}).exitCode, 0);
        original_ = readWhole(store());
    }
    RunResult settings(std::vector<std::string> words) {
        words.insert(words.begin(), "settings");
        words.insert(words.end(), {"--data-dir", data_.path().string()});
        return runDashfield(words, env());
    }
    std::vector<std::string> env() const {
        return {std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content",
                "XDG_DATA_HOME=" + (home_ / "xdg").string()};
    }
    std::filesystem::path store() const { return data_ / "settings.db"; }

    TempDir data_;
    TempDir home_;
    std::string original_;
};

// An output file that is one of the store's own is refused before anything is opened for writing: by
// its name, through a link, under a hard link, and for the player's own store when no --data-dir is given.
TEST_F(StoreGuard, OutputOverTheStoresOwnFilesIsRefusedBeforeAnythingIsWritten) {
    const std::string dir = data_.path().string();
    std::filesystem::create_symlink(store(), home_ / "link");
    std::filesystem::create_hard_link(store(), home_ / "hard");
    std::filesystem::create_directories(home_ / "xdg" / "dashfield");
    const std::string players = (home_ / "xdg" / "dashfield" / "settings.db").string();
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
        EXPECT_THAT(run.err, HasSubstr(c.option + " "));
        EXPECT_THAT(run.err, HasSubstr("is the settings store's own file " + c.file)) << run.err;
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

}  // namespace
}  // namespace dash::test
