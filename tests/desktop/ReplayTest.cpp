/*
 * Plays a scripted run in a real window while recording it, feeds that recording to a headless
 * run, and compares the event traces the two runs wrote.
 */
#if defined(DASH_HAS_DESKTOP)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/desktop/WindowRun.h"

namespace dash {
namespace {

using ::testing::HasSubstr;

// A run in the window, recorded, replays headless to the window's own trace, line for line: the
// frame times the window really had, its seed, its store and its input.
TEST(Replay, HeadlessReplayOfAWindowRunHasTheWindowsTrace) {
    if (test::installedProgram("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const std::string data = (dir / "data").string();
    for (const auto& [key, value] : {std::pair{"Coins", "130"}, {"MisteryBoxFirstTime", "No"}})
        ASSERT_EQ(test::runDashfield({"settings", "set", key, value, "--data-dir", data}).exitCode, 0);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game reads it.
    std::ofstream(dir / "input.txt") << "1 click PlayButton\n2 tilt 0.6\n3.5 tilt -0.6\n5 tilt 0\n";

    const test::RunResult window = test::runInWindow(
        {"--input", (dir / "input.txt").string(), "--record", (dir / "run.rec").string(), "--trace",
         (dir / "window.jsonl").string(), "--seed", "9", "--seconds", "8", "--data-dir", data});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    // Neither the seed nor the data folder is passed, so the 9 and the 130 coins have to come from
    // the recording.
    const test::RunResult replay =
        test::runDashfield({"play", "--headless", "--input", (dir / "run.rec").string(), "--trace",
                            (dir / "headless.jsonl").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;

    const std::string seen = test::readWhole(dir / "window.jsonl");
    // Two traces that never left the menu could also match; this shows that the Runner scene was
    // really loaded.
    EXPECT_THAT(seen, HasSubstr("\"event\":\"scene.load\",\"name\":\"Runner\""));
    EXPECT_EQ(test::linesOf(seen), test::linesOf(test::readWhole(dir / "headless.jsonl")));
    const std::string recording = test::readWhole(dir / "run.rec");
    // Seed and store must stand at time 0; the inputs are matched without their times.
    for (const char* line : {"\n0 seed 9\n", "\n0 store Coins 130\n",
                             "\n0 store MisteryBoxFirstTime \"No\"\n", " click PlayButton\n", " tilt -0.6\n"})
        EXPECT_THAT(recording, HasSubstr(line));
}

}  // namespace
}  // namespace dash

#endif
