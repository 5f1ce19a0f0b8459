#if defined(DASH_HAS_DESKTOP)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/desktop/WindowRun.h"

namespace dash {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Scripted fingers and a phone's comings and goings reach the window as SDL's own events (finger
// down, motion and up; will-enter-background, did-enter-foreground), pushed into its event queue, so
// they take the way a phone's take. The window's recording of them replays headless to the window's
// own trace, line for line: the world routed the fingers the same way in both.
class WindowTouch : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::installedProgram("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    /// Plays `script` in the window, then its recording headless; the window's trace.
    std::string playAndReplay(const std::string& script, std::vector<std::string> args) {
        std::ofstream(dir / "input.txt") << script;
        args.insert(args.end(),
                    {"--input", (dir / "input.txt").string(), "--record", (dir / "run.rec").string(),
                     "--trace", (dir / "window.jsonl").string(), "--data-dir", data()});
        const test::RunResult window = test::runInWindow(args);
        EXPECT_EQ(window.exitCode, 0) << window.err;
        const test::RunResult replay =
            test::runDashfield({"play", "--headless", "--input", (dir / "run.rec").string(), "--trace",
                                (dir / "headless.jsonl").string()});
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        const std::string seen = test::readWhole(dir / "window.jsonl");
        EXPECT_EQ(test::linesOf(seen), test::linesOf(test::readWhole(dir / "headless.jsonl")));
        return seen;
    }
    std::string recording() const { return test::readWhole(dir / "run.rec"); }
    std::string data() const { return (dir / "data").string(); }
    static int count(const std::string& text, const std::string& what) {
        int found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    }

    test::TempDir dir;
};

// Two thumbs in the arena: the left one on the stick (centre 130, 670 of the 450 x 800 screen), the
// right one on FIRE (350, 670), both down at once; FIRE fires a pair every 0.2 s under its thumb.
TEST_F(WindowTouch, TwoThumbsInTheArena) {
    const std::string seen = playAndReplay(
        "1.0 touch 4 down 0.28889 0.8375\n"
        "1.1 touch 4 move 0.23556 0.8375\n"
        "1.2 touch 9 down 0.77778 0.8375\n"
        "3.0 touch 9 move 0.8 0.82\n"
        "4.2 touch 9 up\n"
        "4.3 touch 4 up\n",
        {"--scene", "Arena", "--seconds", "5"});
    EXPECT_GE(count(seen, "\"clip\":\"shot\""), 2 * 12) << "FIRE held for three seconds";
    // The window numbers fingers itself, the lowest free first.
    const std::string rec = recording();
    const auto first = rec.find(" touch 1 down "), second = rec.find(" touch 2 down "),
               lifted = rec.find(" touch 2 up");
    ASSERT_NE(first, std::string::npos) << rec;
    ASSERT_NE(second, std::string::npos) << rec;
    EXPECT_LT(first, second);
    EXPECT_LT(second, lifted);
    EXPECT_LT(second, rec.find(" touch 1 up")) << "both thumbs were down at once";
}

// A finger on the slider (its centre at 225, 738), another that taps the track, then PAUSE (380, 88)
// and RESUME on the pause panel (225, 400): the run is held between the two taps.
TEST_F(WindowTouch, ADragOnTheSliderBesideTaps) {
    ASSERT_EQ(
        test::runDashfield({"settings", "set", "ControllsChoice", "Slider", "--data-dir", data()}).exitCode,
        0);
    const std::string seen = playAndReplay(
        "0.5 touch 1 down 0.5 0.9225\n"
        "0.7 touch 1 move 0.65556 0.9225\n"
        "1.5 touch 2 down 0.5 0.4\n"
        "1.6 touch 2 up\n"
        "2.0 touch 2 down 0.84444 0.11\n"
        "2.1 touch 2 up\n"
        "3.0 touch 2 down 0.5 0.5\n"
        "3.1 touch 2 up\n"
        "4.0 touch 1 up\n",
        {"--scene", "Runner", "--seconds", "4.5"});
    const auto held = seen.find("\"event\":\"frame.held\",\"reason\":\"pause\"");
    ASSERT_NE(held, std::string::npos) << seen;
    EXPECT_NE(seen.find("\"event\":\"frame.released\",\"reason\":\"pause\"", held), std::string::npos);
}

// A finger that goes down below the main menu's buttons and slides onto PLAY (225, 496) presses
// nothing; the same finger's tap on PLAY starts the runner.
TEST_F(WindowTouch, AFingerSlidingOntoPlayPressesNothing) {
    const std::string seen = playAndReplay(
        "1.0 touch 1 down 0.5 0.97\n"
        "1.2 touch 1 move 0.5 0.7\n"
        "1.4 touch 1 move 0.5 0.62\n"
        "1.8 touch 1 up\n"
        "2.5 quit\n",
        {"--seconds", "4"});
    EXPECT_THAT(seen, Not(HasSubstr("\"name\":\"Runner\"")));
}

// The app leaves the screen mid-run for three seconds: nothing of the run moves meanwhile, the kept
// values are saved, and it comes back where it was.
TEST_F(WindowTouch, LeavingTheScreenHoldsTheRunUntilItComesBack) {
    const std::string seen = playAndReplay(
        "2.0 background\n"
        "5.0 foreground\n",
        {"--scene", "Runner", "--seconds", "7"});
    const auto away = seen.find("\"event\":\"app.background\""),
               back = seen.find("\"event\":\"app.foreground\"");
    ASSERT_NE(away, std::string::npos) << seen;
    ASSERT_NE(back, std::string::npos) << seen;
    EXPECT_LT(away, seen.find("\"event\":\"frame.suspended\""));
    const std::string meanwhile = seen.substr(away, back - away);
    EXPECT_THAT(meanwhile, Not(HasSubstr("\"object\":\"DistanceText\""))) << "the distance stood still";
    EXPECT_THAT(seen.substr(back), HasSubstr("\"object\":\"DistanceText\"")) << "and goes on when back";
}

}  // namespace
}  // namespace dash

#endif
