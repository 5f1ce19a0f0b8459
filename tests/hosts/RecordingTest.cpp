// Recordings: a run written as it happens, replayed headless to the same trace; what cannot be replayed
// is refused with its line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/Input.h"
#include "engine/scene/ContentLoader.h"
#include "engine/store/DataDir.h"
#include "hosts/common/ScriptRecorder.h"
#include "hosts/common/Session.h"
#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

// The window's part without a window: uneven frame times, a store with something in it, scripted input.
TEST(Recording, HeadlessReplayTracesTheRecordedRunEventForEvent) {
    TempDir dir;
    {
        // The store is closed again at the end of this block, before the session opens the same
        // file. Starting with values in it makes the replay depend on the recording carrying them.
        std::unique_ptr<SqliteStore> store = SqliteStore::open(settingsFile(dir / "data"), nullptr);
        store->writeInt("Coins", 130);
        store->writeString("MisteryBoxFirstTime", "No");
        store->writeString("note", "a b#c \"d\"");  // survives the trip through one word of a line
    }
    std::string error;
    SessionOptions options;
    options.content = loadContent(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    ASSERT_TRUE(options.content) << error;
    options.dataDir = dir / "data";
    options.seed = 42;
    options.tracePath = (dir / "first.jsonl").string();
    std::unique_ptr<Session> session = Session::open(options, error);
    ASSERT_TRUE(session) << error;
    std::optional<InputScript> script = InputScript::parse(
        "0.5 click PlayButton\n1.5 tilt 0.6\n3 tilt -0.4\n4.2 key space\n5 tilt 0\n", "input.txt", error);
    ASSERT_TRUE(script) << error;
    session->setScript(std::move(*script));
    std::unique_ptr<ScriptRecorder> recorder = ScriptRecorder::open((dir / "run.rec").string(), error);
    ASSERT_TRUE(recorder) << error;
    // Must come before the first frame: it records the store as the run finds it, and the run
    // itself changes the coins.
    recorder->header(options.seed, "", session->store().list());
    session->setRecorder(recorder.get());
    // One round of the five times adds up to about 0.135 seconds, so 600 frames last about 16
    // seconds, well past the last script line at 5.
    const float frameTimes[] = {1.f / 60.f, 0.021f, 1.f / 30.f, 0.0137f, 0.05f};
    for (int frame = 0; frame < 600; ++frame) {
        // Frame 100 begins at about 2.7 seconds, between the script's tilts at 1.5 and 3, so the
        // recording has to hold the host's tilt in its right place among the scripted ones.
        if (frame == 100) {
            // As a host does with the player's own tilt: it sets it and says so.
            session->world().service<Input>().setTiltX(0.25f);
            session->noteHostInput("tilt", {"0.25"});
        }
        session->frame(frameTimes[frame % 5]);
    }
    // The end time is read from the session's world, so the recorder is closed while the session
    // still exists. The session was given only a bare pointer to the recorder and is therefore
    // destroyed before it.
    recorder->close(session->world().unscaledTime());
    session->finish();
    session.reset();
    recorder.reset();

    // The replay is given neither a seed nor a data directory: both the seed and the starting
    // store must come from the recording.
    const RunResult replay = runDashfield({"play", "--headless", "--input", (dir / "run.rec").string(),
                                           "--trace", (dir / "second.jsonl").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::string first = readWhole(dir / "first.jsonl");
    // Makes sure the run wrote coins, so that the comparison below is not between two traces in
    // which little happened.
    EXPECT_THAT(first, HasSubstr("\"key\":\"Coins\",\"value\":"));
    EXPECT_EQ(linesOf(first), linesOf(readWhole(dir / "second.jsonl")));
    const std::string recording = readWhole(dir / "run.rec");
    EXPECT_THAT(recording, HasSubstr("\n0 seed 42\n"));
    EXPECT_THAT(recording, HasSubstr("\n0 store note \"a\\u0020b\\u0023c\\u0020\\\"d\\\"\"\n"));
}

// A recording's text, the arguments added after it and a part of the expected reason.
struct Refusal {
    std::string text;
    std::vector<std::string> extraArgs;
    std::string message;
};

TEST(Recording, WhatCannotBeReplayedIsRefusedWithItsLine) {
    const std::string header = "0 format 1\n0 seed 3\n";
    // Frame lines give the time at which the frame ends and then its length, and the two must
    // agree: lengths 0.5 and 0.25 end at 0.75, so a second line that says 0.5 is refused. The
    // cases with --seed and --data-dir hold a valid recording, so the added option alone is the
    // reason.
    const std::vector<Refusal> refusals{
        {"# older\n0 format 0\n0.5 frame 0.5\n",
         {},
         "run.rec:2: recorded in input format 0, and this dashfield replays format 1 only: record the run "
         "again"},
        {"0 seed 3\n0 format 1\n0.5 frame 0.5\n", {}, "run.rec:2: the format line must come first"},
        // An old recording may hold words this build does not know: its format is what it is told.
        {"0 format 0\n0.5 frame 0.5\n0.5 swipe left\n", {}, "run.rec:1: recorded in input format 0"},
        {header + "0.5 frame 0.5\n0.5 frame 0.25\n",
         {},
         "run.rec:4: the frame ends at 0.5, but the frames before it add up to 0.75 (the recording is "
         "damaged)"},
        {header + "0.5 frame 0.5\n0.75 click PlayButton\n",
         {},
         "run.rec:4: input at 0.75 comes after the end of its frame at 0.5"},
        {header + "0.5 frame 0.5\n0.5 seed 4\n", {}, "run.rec:4: seed belongs to the header"},
        {header, {}, "run.rec: the recording holds no frames"},
        {header + "0 click PlayButton\n0.5 frame 0.5\n", {}, "run.rec:3: input before the first frame"},
        {header + "0.5 frame 0.5\n0.5 end\n1 frame 0.5\n", {}, "run.rec:5: frame after the end of the run"},
        {header + "0 store Coins many coins\n", {}, "run.rec:3: store expects a key and a value"},
        {header + "0.5 frame 0.5\n",
         {"--seed", "4"},
         "run.rec is a recording: it brings its own seed, start scene, store and frame times, so --seed "
         "cannot "
         "go with it"},
        {header + "0.5 frame 0.5\n", {"--data-dir", "somewhere"}, "so --data-dir cannot go with it"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        TempDir dir;
        // The expected messages begin with this file name, so the two must change together.
        std::ofstream(dir / "run.rec") << refusal.text;
        std::vector<std::string> args{"play", "--headless", "--input", (dir / "run.rec").string()};
        args.insert(args.end(), refusal.extraArgs.begin(), refusal.extraArgs.end());
        const RunResult run = runDashfield(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(refusal.message));
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    }
}

}  // namespace
}  // namespace dash::test
