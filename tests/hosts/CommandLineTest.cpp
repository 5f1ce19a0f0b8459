/*
 * Runs dashfield with chosen arguments and environment and judges it from outside, by its exit
 * code, its two output streams and the files it leaves. The first tests cover command lines and
 * input files that must be refused before a game starts, and the later ones play short headless
 * runs and read their trace as JSON, one event to a line. Tests that need the game's scenes skip
 * themselves when the scene list is absent. Stores are kept in temporary directories, so the tests
 * do not depend on each other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

// One command line and the reason it must be refused with. The message is looked for as a part of
// stderr, so an entry may leave off the end of the text.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

// Every refusal is one line on stderr with the reason, exit code 2, and nothing on stdout.
TEST(CommandLine, RefusesMalformedArgumentsWithTheReason) {
    // The settings cases that name a directory use this one, so a store made by a refused command
    // would show up here in the last check.
    TempDir data;
    const std::string dir = data.path().string();
    // Many values sit at or just past a limit: 4294967296 is one more than the largest seed. 1e300
    // is too large for a float and 1e-46 rounds to zero in one, yet the refusal must repeat them
    // as typed and not as inf or 0. In "--seconds --seed 2" the next option is not taken as the
    // missing value, while in "--seconds -1" the -1 is a value and is refused for its range.
    const std::vector<Refusal> refusals{
        {{"jump"}, "unknown command \"jump\""},
        {{"--sped", "3"}, "unknown option --sped"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed expects a whole number from 0 to 4294967295, got \"abc\""},
        {{"--frames", "0"}, "--frames expects a whole number of at least 1"},
        {{"--screenshot", "shot.png"}, "--screenshot needs --at SECONDS"},
        {{"--at", "2"}, "--at needs --screenshot FILE"},
        {{"--size", "1080"}, "--size expects WIDTHxHEIGHT in pixels, such as 1080x1920, got \"1080\""},
        {{"--size", "1080x-5"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "60x9000"}, "--size sides must be 100 to 8192 pixels, got 60x9000"},
        {{"--dt", "0.1"}, "--dt belongs to `dashfield play --headless`"},
        {{"play"}, "play needs --headless"},
        {{"play", "--headless", "--fast"}, "unknown option --fast for play"},
        {{"play", "--headless", "extra"}, "unexpected word \"extra\""},
        {{"play", "--headless", "--seconds"}, "--seconds needs a value"},
        {{"play", "--headless", "--seconds", "--seed", "2"}, "--seconds needs a value"},
        {{"play", "--headless", "--seconds", "ten"}, "--seconds expects a number of seconds, got \"ten\""},
        {{"play", "--headless", "--seconds", "-1"}, "--seconds must be from 0 to 1000000 seconds, got -1"},
        {{"play", "--headless", "--seconds", "1e300"},
         "--seconds must be from 0 to 1000000 seconds, got 1e300"},
        {{"play", "--headless", "--seconds", "nan"}, "--seconds expects a number of seconds"},
        {{"play", "--headless", "--dt", "0"}, "--dt must be from 0.0001 to 1 second, got 0"},
        {{"play", "--headless", "--dt", "1.5"}, "--dt must be from 0.0001 to 1 second, got 1.5"},
        {{"play", "--headless", "--dt", "-0.1"}, "--dt must be from 0.0001 to 1 second"},
        {{"play", "--headless", "--dt", "1e-40"}, "--dt must be from 0.0001 to 1 second, got 1e-40"},
        {{"play", "--headless", "--dt", "1e-46"}, "--dt must be from 0.0001 to 1 second, got 1e-46"},
        {{"--at", "1e300", "--screenshot", "shot.png"}, "--at must be from 0 to 1000000 seconds"},
        {{"play", "--headless", "--seed", "-1"},
         "--seed expects a whole number from 0 to 4294967295, got \"-1\""},
        {{"play", "--headless", "--seed", "4294967296"}, "--seed expects a whole number"},
        {{"play", "--headless", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"play", "--headless", "--headless"}, "--headless is given twice"},
        {{"play", "--headless", "--trace"}, "--trace needs a value"},
        {{"play", "--headless", "--data-dir="}, "--data-dir needs a value"},
        {{"play", "--headless", "--bot", "--bot"}, "--bot is given twice"},
        {{"play", "--headless", "--bot-lapses", "2"}, "--bot-lapses needs --bot"},
        {{"play", "--headless", "--bot", "--bot-lapses", "-1"}, "--bot-lapses cannot be negative"},
        {{"play", "--headless", "--bot", "--bot-lapses", "often"},
         "--bot-lapses expects a number of times a minute, got \"often\""},
        {{"settings"}, "settings needs one of: list, get KEY, set KEY VALUE, reset"},
        {{"settings", "drop", "--data-dir", dir}, "unknown settings action \"drop\""},
        {{"settings", "get", "--data-dir", dir}, "settings get takes one KEY"},
        {{"settings", "set", "Coins", "--data-dir", dir}, "settings set takes a KEY and a VALUE"},
        {{"settings", "list", "extra", "--data-dir", dir}, "settings list takes no more words"},
        {{"settings", "list", "--data-dir"}, "--data-dir needs a value"},
        {{"settings", "list", "--verbose"}, "unknown option --verbose for settings"},
        {{"check", "a", "b"}, "check takes one DIR"},
        {{"check", (data / "missing").string()}, "is not a directory"},
    };
    for (const Refusal& refusal : refusals) {
        // All cases share the same assertions, so the joined words are what tells a reader which
        // command line failed.
        std::string shown;
        for (const std::string& word : refusal.args)
            shown += word + " ";
        SCOPED_TRACE(shown);
        const RunResult run = runDashfield(refusal.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(refusal.message));
        // Exactly one line: a reason followed by the help text would fail here.
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // None of the refused settings commands made a store.
    EXPECT_FALSE(std::filesystem::exists(data / "settings.db"));
}

TEST(CommandLine, HelpDescribesEveryCommand) {
    // The second form puts -h after a complete play command: help still wins, with exit code 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"play", "--headless", "-h"}}) {
        const RunResult run = runDashfield(args);
        EXPECT_EQ(run.exitCode, 0);
        for (const char* part :
             {"play --headless", "--trace FILE|-", "settings list|get KEY|set KEY VALUE|reset", "check [DIR]",
              "--screenshot FILE --at SECONDS", "2 the command line was refused, 3 a game played to its end"})
            EXPECT_THAT(run.out, HasSubstr(part));
    }
}

// Without a display (or without the window host in this build) the plain command says so and points to
// the headless host.
TEST(CommandLine, WindowWithoutDisplayPointsToHeadless) {
    TempDir data;
    // A data directory is named so that the run has no need of the player's own, whatever it does
    // before it gives up.
    const RunResult run = runDashfield({"--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("dashfield play --headless"));
    EXPECT_EQ(linesOf(run.err).size(), 1u);
}

#if defined(DASH_HAS_DESKTOP)
// Where SDL has a video driver of its own (a phone's; here the offscreen one, through EGL) the window
// opens with no X server and draws the game.
TEST(CommandLine, WindowOpensWithoutDisplayOnAnotherVideoDriver) {
    TempDir dir;
    const std::filesystem::path picture = dir / "shot.png";
    // Memory errors are still caught, not leaks: Mesa's EGL keeps blocks to the end and is unloaded
    // before the leak check, so its stacks cannot be told from ours.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // The setting goes last because a later sanitizer option overrides an earlier one, so it holds
    // even if the caller asked for leak checks. With ASAN_OPTIONS unset the value is just
    // ":detect_leaks=0", as the colon only separates options.
    const std::string leaks = std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0";
    const RunResult run =
        runDashfield({"--data-dir", (dir / "data").string(), "--screenshot", picture.string(), "--at", "0.2"},
                     {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", leaks});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // file_size throws for a missing file, so a missing picture is counted as 0 bytes and fails
    // the comparison instead. The floor of 1000 bytes also turns down a file that was created but
    // hardly written.
    EXPECT_GT(std::filesystem::exists(picture) ? std::filesystem::file_size(picture) : 0u, 1000u);
}
#endif

TEST(CommandLine, MalformedInputScriptIsRefusedWithItsLine) {
    TempDir dir;
    std::ofstream(dir / "input.txt") << "# warm-up\n0.5 tilt 0.2\n\n1 jump\n";
    const std::string data = (dir / "data").string();
    // The same script goes to the headless host and then to the window host. The second must also
    // answer with the script's error and not with one about a display, so the script has to be
    // read before a window is opened.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play", "--headless", "--input", (dir / "input.txt").string(),
                                   "--data-dir", data},
          {"--input", (dir / "input.txt").string(), "--data-dir", data}}) {
        const RunResult run = runDashfield(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("input.txt:4: \"jump\" is not an input (tilt, joystick, click, key"));
    }
    // A file that does not exist gets its own reason, without a line number, since no line was
    // read.
    const RunResult missing = runDashfield({"play", "--headless", "--input", (dir / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.err, HasSubstr("none.txt: cannot read the input script (no such file)"));
}

// What is not a plain file (an endless device, a pipe nobody writes) is refused at once, in both hosts.
TEST(CommandLine, InputThatIsNotAFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::filesystem::path fifo = dir / "pipe";
    // Opening a pipe for reading normally blocks until someone opens it for writing, and /dev/zero
    // never comes to an end. A host that read first and checked the kind of file later would hang
    // this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& input : {std::string("/dev/zero"), fifo.string()}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"play", "--headless", "--input", input, "--data-dir",
                                       (dir / "d").string()},
              {"--input", input, "--data-dir", (dir / "d").string()}}) {
            // The first argument tells the hosts apart in a failure: "play" for the headless one,
            // "--input" for the window.
            SCOPED_TRACE(args[0] + " " + input);
            const RunResult run = runDashfield(args);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_THAT(run.err,
                        HasSubstr(input + ": cannot read the input script (it is not a regular file)"));
            EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        }
    }
}

// Through the real binary and the game's own content: standard output holds the trace and nothing else.
TEST(CommandLine, HeadlessRunPrintsOnlyTheTrace) {
    if (!std::filesystem::exists(std::filesystem::path(DASH_SOURCE_DIR) / "content" / "scenes" / "list.json"))
        GTEST_SKIP() << "the game's scene files are not in this tree yet";
    TempDir data;
    // The trace goes to standard output through "--trace -", which is why any other print there
    // would break the parsing below. The content directory is given in the environment, so the run
    // does not depend on where the test is started.
    const RunResult run = runDashfield({"play", "--headless", "--seconds", "2", "--dt", "0.05", "--seed", "3",
                                        "--trace", "-", "--data-dir", data.path().string()},
                                       {std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    // The first and last lines are read as two different events below, so one line would not do.
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        // With exceptions switched off, text that is not JSON gives a discarded value instead of a
        // throw. It then fails the is_object check, which prints the offending line.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        for (const char* key : {"t", "frame", "scene", "event"})
            EXPECT_TRUE(event.contains(key)) << line;
    }
    const nlohmann::json first = nlohmann::json::parse(lines.front());
    EXPECT_EQ(first["event"], "scene.load");
    EXPECT_EQ(first["name"], "MainMenu") << "the game opens on the scene the list names";
    const nlohmann::json summary = nlohmann::json::parse(lines.back());
    EXPECT_EQ(summary["event"], "summary");
    // 2 seconds at 0.05 a frame make 40 frames. The run may end with fewer, but it must not run
    // over.
    EXPECT_LE(summary["frames"].get<int>(), 40);
}

// The bot (or a script) playing headless must not spend the player's coins: without --data-dir the run has a
// store of its own, and with it the run plays on the store it names.
TEST(CommandLine, HeadlessRunKeepsOffThePlayersStoreUnlessToldWhere) {
    if (!std::filesystem::exists(std::filesystem::path(DASH_SOURCE_DIR) / "content" / "scenes" / "list.json"))
        GTEST_SKIP() << "the game's scene files are not in this tree yet";
    // XDG_DATA_HOME moves the player's data directory into this temporary one. A write to the
    // default place would then appear as home/dashfield, and the real directory stays out of the
    // test.
    TempDir home;
    const std::vector<std::string> env{"XDG_DATA_HOME=" + home.path().string(),
                                       std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content"};
    // Both runs share these arguments, and only the second adds --data-dir, so a difference in
    // where the store lands comes from that option alone.
    const std::vector<std::string> botRun{"play", "--headless", "--scene", "Runner",  "--bot", "--seconds",
                                          "8",    "--dt",       "0.05",    "--trace", "-"};
    const RunResult own = runDashfield(botRun, env);
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_THAT(own.out, HasSubstr("\"key\":\"Coins\"")) << "the bot wrote nothing: the test shows nothing";
    EXPECT_FALSE(std::filesystem::exists(home / "dashfield"))
        << "the run touched the player's data directory";

    std::vector<std::string> named = botRun;
    // The directory does not exist yet: the run has to create it along with the store.
    named.insert(named.end(), {"--data-dir", (home / "bot").string()});
    const RunResult kept = runDashfield(named, env);
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_TRUE(std::filesystem::exists(home / "bot" / "settings.db"));
}

// A run whose saves the disk refuses from start to end plays on, tells once that progress is not being
// saved, counts the refused saves in its summary and ends with the exit code that says so.
TEST(CommandLine, HeadlessRunThatCannotSaveSaysSoOnceAndInItsExitCode) {
    if (!std::filesystem::exists(std::filesystem::path(DASH_SOURCE_DIR) / "content" / "scenes" / "list.json"))
        GTEST_SKIP() << "the game's scene files are not in this tree yet";
    TempDir data;
    // The store must exist with its coins before the lock is taken, since this command has to
    // write as well.
    ASSERT_EQ(runDashfield({"settings", "set", "Coins", "500", "--data-dir", data.path().string()}).exitCode,
              0);
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. With it held, another connection can still read the coins, but its writes fail
    // with "database is locked".
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const RunResult run = runDashfield({"play", "--headless", "--scene", "Runner", "--bot", "--seconds", "8",
                                        "--dt", "0.05", "--trace", "-", "--data-dir", data.path().string()},
                                       {std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content"});
    // The lock is let go only after the run has ended, so that the last attempt to save on the way
    // out is refused too. Released earlier, some saves could succeed and savesRecovered might not
    // be 0.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("progress is not being saved (database is locked)"));
    // Which other keys are left unsaved depends on how the run goes, so the pattern takes any list
    // with Coins in it, in the singular or the plural.
    EXPECT_THAT(run.err,
                ::testing::ContainsRegex("the latest values? of [A-Za-z, ]*Coins[A-Za-z, ]* (was|were) "
                                         "not saved \\(database is locked\\)"));
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json summary = nlohmann::json::parse(lines.back());
    // Many saves may be refused, but the store.unsaved event must be counted once, and no
    // store.write may be counted as none went through. A count that is absent from the summary
    // reads as 0 through value().
    EXPECT_GT(summary["savesFailed"].get<int>(), 0);
    EXPECT_EQ(summary["savesRecovered"].get<int>(), 0);
    EXPECT_GT(summary["unsaved"].get<int>(), 0);
    EXPECT_EQ(summary["counts"].value("store.unsaved", 0), 1);
    EXPECT_EQ(summary["counts"].value("store.write", 0), 0);
    // The text is cut after the 5 on purpose: it matches the stored 500 and also, say, 512 once
    // the bot has picked up coins.
    EXPECT_THAT(run.out, HasSubstr("\"text\":\"Coins : 5")) << "the run read the stored coins and played on";
}

}  // namespace
}  // namespace dash::test
