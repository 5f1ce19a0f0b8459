/*
 * Runs the `settings` command of the real binary as a child process, over and over on one
 * temporary data directory, and checks its exit code, its output and what the SQLite file then
 * holds. Since each call is a process of its own, a value seen by a later call has gone through
 * the disk. Exit code 2 stands for words the command refuses, 1 for a store that could not do the
 * work. Some tests go round the command: they open settings.db as a SqliteStore, to read as the
 * game does, or plant rows with plain SQL that the command would not accept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "engine/store/SqliteStore.h"
#include "game/common/SavedKeys.h"
#include "tests/hosts/RunDashfield.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

class SettingsCommand : public ::testing::Test {
protected:
    // Takes the words by value because it wraps them: {"get", "Coins"} becomes settings get Coins
    // --data-dir DIR. A test that needs another directory, or the default one, calls runDashfield
    // itself.
    RunResult settings(std::vector<std::string> words) {
        words.insert(words.begin(), "settings");
        words.push_back("--data-dir");
        words.push_back(data_.path().string());
        return runDashfield(words);
    }
    // The result keeps the newline the command prints, so expectations end in "\n". Error output
    // is shown on failure but not checked; a test that cares about notices calls settings()
    // instead.
    std::string get(const std::string& key) {
        const RunResult run = settings({"get", key});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }
    TempDir data_;
};

TEST_F(SettingsCommand, SetThenGetAndListShowTheStoredValues) {
    EXPECT_EQ(get("Coins"), "0\n");
    EXPECT_EQ(get("ControllsChoice"), "Tilt\n");

    // The first entry spells out its type because the element type of the braced list is deduced
    // from it; the others are plain braces converted to that type.
    for (const std::vector<std::string>& write : {std::vector<std::string>{"set", "Coins", "250"},
                                                  {"set", "BestDistance", "3"},
                                                  {"set", "ControllsChoice", "Slider"},
                                                  {"set", "ravik1Button", "bought"},
                                                  {"set", "MisteryBoxFirstTime", "No"}}) {
        const RunResult run = settings(write);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(get("Coins"), "250\n");
    EXPECT_EQ(get("BestDistance"), "3\n");
    EXPECT_EQ(get("ControllsChoice"), "Slider\n");
    EXPECT_EQ(get("MisteryBoxFirstTime"), "No\n");

    const RunResult list = settings({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> lines = linesOf(list.out);
    // A key has its line whether or not it was ever set, so the count follows the table of keys
    // and not the five writes above.
    EXPECT_EQ(lines.size(), saved::allKeys().size());
    // Each key with what it takes.
    EXPECT_THAT(lines, ::testing::Contains("Coins = 250  (takes 0 to 2147483647)"));
    EXPECT_THAT(lines, ::testing::Contains("ControllsChoice = \"Slider\"  (takes \"Slider\" or \"Tilt\")"));
    EXPECT_THAT(lines, ::testing::Contains("ravik1Button = \"bought\"  (takes \"bought\")"));
    EXPECT_THAT(lines, ::testing::Contains("CountForAd = (default 1)  (takes 1 to 4)"));
    // "not" is what the key reads as while nothing is stored. It is missing from the accepted
    // words, so a player's key gets back to it by a reset and not by a set.
    EXPECT_THAT(lines, ::testing::Contains("Mubrin3Button = (default \"not\")  (takes \"bought\")"));

    // The game reads the same values the tool wrote.
    std::string report;
    auto store = SqliteStore::open(data_ / "settings.db", &report);
    ASSERT_TRUE(store) << report;
    EXPECT_EQ(saved::kCoins.read(*store), 250);
    EXPECT_EQ(saved::kControllsChoice.read(*store), "Slider");
}

TEST_F(SettingsCommand, RefusesUnknownKeysAndValuesOfTheWrongKind) {
    ASSERT_EQ(settings({"set", "Coins", "7"}).exitCode, 0);
    // Each entry pairs the command's words with a part of the expected message. The integers step
    // through the checks in turn: "ten" is no number, 2147483648 is one past the 32-bit maximum,
    // and -5 fits 32 bits but lies outside what the game writes. "coins" shows that key names are
    // case-sensitive.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refusals{
        {{"set", "Coin", "5"}, "unknown key \"Coin\"; known keys: Coins, BestDistance"},
        {{"get", "coins"}, "unknown key \"coins\""},
        {{"set", "Coins", "ten"}, "\"Coins\" holds an integer; \"ten\" is not one"},
        {{"set", "Coins", "1.5"}, "\"Coins\" holds an integer; \"1.5\" is not one"},
        {{"set", "Coins", ""}, "\"Coins\" holds an integer; \"\" is not one"},
        {{"set", "Coins", "2147483648"}, "\"Coins\" holds an integer; \"2147483648\" is out of range"},
        {{"set", "Coins", "-2147483649"}, "is out of range (-2147483648 to 2147483647)"},
        // Values the game itself never writes.
        {{"set", "Coins", "-5"}, "\"Coins\" holds 0 to 2147483647 in the game; -5 is not one of them"},
        {{"set", "CountForAd", "0"}, "\"CountForAd\" holds 1 to 4 in the game; 0 is not one of them"},
        {{"set", "MaterialNumber", "21"}, "\"MaterialNumber\" holds 0 to 20 in the game"},
    };
    for (const auto& [words, message] : refusals) {
        SCOPED_TRACE(words[0] + " " + words[1]);
        const RunResult run = settings(words);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(message));
    }
    // Nothing refused reached the store.
    EXPECT_EQ(get("Coins"), "7\n");
    // The largest accepted value, one below the 2147483648 refused above, so the limit is pinned
    // from both sides.
    EXPECT_EQ(settings({"set", "Coins", "2147483647"}).exitCode, 0);
    EXPECT_EQ(get("Coins"), "2147483647\n");
}

TEST_F(SettingsCommand, ResetBringsEveryKeyBackToItsDefault) {
    ASSERT_EQ(settings({"set", "Coins", "99"}).exitCode, 0);
    ASSERT_EQ(settings({"set", "Tolph2Button", "bought"}).exitCode, 0);
    const RunResult reset = settings({"reset"});
    EXPECT_EQ(reset.exitCode, 0) << reset.err;
    const RunResult list = settings({"list"});
    for (const std::string& line : linesOf(list.out))
        EXPECT_THAT(line, HasSubstr("(default ")) << line;
    EXPECT_EQ(get("Coins"), "0\n");
    EXPECT_EQ(get("Tolph2Button"), "not\n");
}

// A key written with the other kind, or one the game no longer knows, is shown as what the game reads.
TEST_F(SettingsCommand, ListShowsStrayEntriesWithoutHidingThem) {
    {
        // The inner block closes the store before the command opens the same file from another
        // process.
        std::string report;
        auto store = SqliteStore::open(data_ / "settings.db", &report);
        ASSERT_TRUE(store) << report;
        store->writeString("Coins", "lots");
        store->writeInt("OldKey", 3);
    }
    const RunResult list = settings({"list"});
    EXPECT_THAT(list.out,
                HasSubstr("Coins = (default 0)  (takes 0 to 2147483647); set aside: it holds the string "
                          "\"lots\", but it is read as an integer"));
    // A key outside the table is printed in quotes, while known keys stand bare, so the two kinds
    // of line cannot be mistaken for each other.
    EXPECT_THAT(list.out, HasSubstr("\"OldKey\" = 3  (not a key the game uses)"));
    EXPECT_EQ(get("Coins"), "0\n");
}

// Raw rows as another program, or a hand edit, could leave them.
void storeRaw(const std::filesystem::path& file, const std::string& sql) {
    // The settings table must exist already, so callers run a `set` first; opening alone would
    // give an empty database and the insert would fail. A failed ASSERT leaves this helper but not
    // the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<std::string> setAsideValues(const std::filesystem::path& file) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // quote() renders a value as an SQL literal, which keeps its type visible: the text 500 comes
    // out as '500', the real number as 500.0. If there is no set_aside table the prepare fails,
    // the result stays empty, and finalizing the null statement does nothing.
    if (sqlite3_prepare_v2(db, "SELECT key || '=' || quote(value) FROM set_aside", -1, &query, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(query) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return values;
}

// The tool and the game read a stored value by one rule; one the game cannot use is reported with where and
// why, and set aside before the game's next save could write over it.
TEST_F(SettingsCommand, ValueTheGameCannotUseIsReportedAndSetAsideBeforeAnySave) {
    // `stored` is the tail of an INSERT, the kind and then the value; `kept` is the row expected
    // from setAsideValues(); `why` is the part of the report that follows the key.
    struct Case {
        const char* stored;
        const char* kept;
        const char* why;
    };
    // The first and last case store the same text '500' and differ in the kind beside it, so they
    // are set aside alike but reported with different reasons. 99999999999 is a whole number, yet
    // greater than 2147483647.
    for (const Case& c :
         {Case{"'int', '500'", "Coins='500'", "holds the text \"500\" where a whole number belongs"},
          Case{"'int', 500.0", "Coins=500.0", "holds the real number 500.0"},
          Case{"'int', 99999999999", "Coins=99999999999",
               "holds 99999999999, beyond the range of a saved integer"},
          Case{"'text', '500'", "Coins='500'", "holds the string \"500\", but it is read as an integer"}}) {
        SCOPED_TRACE(c.stored);
        const std::filesystem::path file = data_ / "settings.db";
        std::filesystem::remove(file);
        // Creates the file and table anew for this case, and leaves a good neighbour whose 7 must
        // still be there after Coins has been set aside.
        ASSERT_EQ(settings({"set", "BestDistance", "7"}).exitCode, 0);
        storeRaw(file, std::string("INSERT INTO settings VALUES ('Coins', ") + c.stored + ")");

        const RunResult run = settings({"get", "Coins"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "0\n");
        ASSERT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr(file.string() + ": \"Coins\" " + c.why)) << run.err;
        EXPECT_THAT(run.err, HasSubstr("moved to its set_aside table"));
        EXPECT_EQ(setAsideValues(file), std::vector<std::string>{c.kept});

        // The game reads what the tool showed, and its save of a coin leaves the old value where it was put.
        std::string report;
        auto store = SqliteStore::open(file, &report, saved::keyKinds());
        ASSERT_TRUE(store) << report;
        // The `get` above has already moved the bad value, so this second opening finds nothing
        // left to report.
        EXPECT_EQ(report, "");
        EXPECT_EQ(saved::kCoins.read(*store), 0);
        EXPECT_TRUE(saved::kCoins.write(*store, 1).saved);
        // Closes the store before the next child process reads the file.
        store.reset();
        EXPECT_EQ(get("Coins"), "1\n");
        EXPECT_EQ(get("BestDistance"), "7\n");
        EXPECT_EQ(setAsideValues(file), std::vector<std::string>{c.kept});
    }
}

// Another program holding the write lock keeps nothing from being read; a save it blocks says so.
TEST_F(SettingsCommand, ForeignLockBlocksNoReadAndAFailedSetSaysSo) {
    ASSERT_EQ(settings({"set", "Coins", "40"}).exitCode, 0);
    // A read's own cost, unlocked: the game's start-up takes most of a second under an emulator.
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(get("Coins"), "40\n");
    const auto unlocked = std::chrono::steady_clock::now() - started;

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open((data_ / "settings.db").c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and the transaction stays open, so 41 remains
    // uncommitted. A reader that printed 41 would be showing a value that may yet be rolled back.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE; UPDATE settings SET value = 41 WHERE key = 'Coins'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(get("Coins"), "40\n");  // what is committed
    const RunResult list = settings({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_THAT(list.out, HasSubstr("Coins = 40"));
    // A wait for the write lock lasts about a second a read; two reads must not cost that.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2 * unlocked + std::chrono::milliseconds(700))
        << "reads waited for the lock";

    const RunResult set = settings({"set", "Coins", "50"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_THAT(set.err, HasSubstr("Coins was not saved (database is locked)"));
    // Dropping the transaction discards 41, so the 40 read below shows that the blocked 50 did not
    // land later either.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_EQ(get("Coins"), "40\n");
}

TEST_F(SettingsCommand, DamagedStoreIsReportedKeptAndStartsWithDefaults) {
    std::ofstream(data_ / "settings.db") << "this is not a settings store, but it is someone's file";
    const RunResult run = settings({"get", "Coins"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "0\n");
    EXPECT_THAT(run.err, HasSubstr("is damaged"));
    EXPECT_EQ(linesOf(run.err).size(), 1u);
    // The damaged file may be kept under another name, so the test looks for its content in the
    // whole directory. Exactly one match means it was neither lost nor duplicated.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
        if (readWhole(entry.path()).starts_with("this is not a settings store")) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST_F(SettingsCommand, StoreThatCannotBeMadeIsARuntimeFailure) {
    // A regular file stands where a parent directory is needed, so creating the directory fails
    // for root as well, whom permissions would not stop.
    std::ofstream(data_ / "file") << "x";
    const RunResult run =
        runDashfield({"settings", "set", "Coins", "5", "--data-dir", (data_ / "file" / "inside").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot be created"));
}

// Looking at settings that were never saved shows the defaults and leaves nothing behind: not the store,
// not its directory.
TEST_F(SettingsCommand, LookingAtAStoreThatIsNotThereMakesNothing) {
    TempDir home;
    // Without --data-dir the command falls back to its default place, and this entry points that
    // place at a directory the test can inspect after the run.
    const std::vector<std::string> env{"XDG_DATA_HOME=" + home.path().string()};
    const RunResult list = runDashfield({"settings", "list"}, env);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_THAT(list.out, HasSubstr("Coins = (default 0)"));
    const RunResult get = runDashfield({"settings", "get", "ControllsChoice"}, env);
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "Tilt\n");
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "a look made files";
}

// Text keys take only the words their readers know, as integer keys take only their range; the refusal
// names the words, and nothing reaches the store.
TEST_F(SettingsCommand, TextKeysTakeOnlyTheWordsTheGameWrites) {
    ASSERT_EQ(settings({"set", "ControllsChoice", "Slider"}).exitCode, 0);
    // The last entry carries a newline inside the value. The message must show it as \n, or the
    // refusal would fill two lines and fail the line count below.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refusals{
        {{"set", "ControllsChoice", "slider"},
         "\"ControllsChoice\" takes \"Slider\" or \"Tilt\" in the game; \"slider\" is not one of them"},
        {{"set", "ravik1Button", "yes"}, "\"ravik1Button\" takes \"bought\" in the game; \"yes\" is not one"},
        {{"set", "Tolph2Button", "not"}, "\"Tolph2Button\" takes \"bought\""},
        {{"set", "MisteryBoxFirstTime", "two words"}, "takes \"Yes\" or \"No\" in the game"},
        {{"set", "ControllsChoice", "Tilt\nCoins = 9"}, "\"Tilt\\nCoins = 9\" is not one of them"},
    };
    for (const auto& [words, message] : refusals) {
        SCOPED_TRACE(words[1] + " " + words[2]);
        const RunResult run = settings(words);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(message));
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
    }
    EXPECT_EQ(get("ControllsChoice"), "Slider\n");
    EXPECT_EQ(get("Tolph2Button"), "not\n");
    for (const auto& [key, word] : {std::pair<std::string, std::string>{"ControllsChoice", "Tilt"},
                                    {"MisteryBoxFirstTime", "No"},
                                    {"MisteryBoxFirstTime", "Yes"},
                                    {"Tolph2Button", "bought"}}) {
        EXPECT_EQ(settings({"set", key, word}).exitCode, 0) << key << " " << word;
        EXPECT_EQ(get(key), word + "\n");
    }
}

// `dashfield settings WORDS --data-dir DIR` with DIR where nothing can be written: a read-only mount of
// its own when run as root (whom permissions do not stop), a directory without write permission otherwise.
// nullopt when this machine allows neither.
std::optional<RunResult> settingsWhereNothingIsWritten(const std::filesystem::path& dir,
                                                       std::vector<std::string> words) {
    words.insert(words.begin(), "settings");
    words.insert(words.end(), {"--data-dir", dir.string()});
    if (::geteuid() != 0) {
        ::chmod(dir.c_str(), 0555);
        // Mode 0555 still lets the directory be listed and entered but not written to. The write
        // permission is given back afterwards, because later runs and the removal of the directory
        // need it.
        RunResult run = runDashfield(words);
        ::chmod(dir.c_str(), 0755);
        return run;
    }
    TempDir scratch;
    // unshare -m gives the child its own mount table, so the read-only mount ends with it. The
    // directory is first bound onto itself because the remount needs a mount point. In the script
    // $1 is that directory; after the shift, exec replaces the shell with the binary, whose exit
    // code is then the one seen here.
    std::vector<std::string> argv{"/usr/bin/unshare",
                                  "-m",
                                  "/bin/sh",
                                  "-c",
                                  "mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" || exit 99\n"
                                  "shift; exec \"$@\"",
                                  "sh",
                                  dir.string(),
                                  DASH_BINARY};
    argv.insert(argv.end(), words.begin(), words.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
        env.emplace_back(*entry);
    RunResult run = runProgram(argv, env, scratch);
    // 99 is the script's own mark for a failed mount, and "cannot start" is what runProgram()
    // reports when unshare cannot be launched. Neither says anything about the settings command,
    // so they must not pass for its result.
    if (run.exitCode == 99 || run.err.starts_with("cannot start")) return std::nullopt;
    return run;
}

// Where nothing can be written (a read-only mount, a directory of someone else's), a look still reads
// what was saved; only a change is refused.
TEST_F(SettingsCommand, StoreWhereNothingCanBeWrittenIsStillRead) {
    // Both values are saved while the directory is still writable; the runs below can then tell a
    // stored value from a default.
    ASSERT_EQ(settings({"set", "Coins", "77"}).exitCode, 0);
    ASSERT_EQ(settings({"set", "ControllsChoice", "Slider"}).exitCode, 0);
    const std::optional<RunResult> look = settingsWhereNothingIsWritten(data_.path(), {"get", "Coins"});
    if (!look) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(look->exitCode, 0) << look->err;
    EXPECT_EQ(look->out, "77\n");
    EXPECT_EQ(look->err, "");

    const std::optional<RunResult> list = settingsWhereNothingIsWritten(data_.path(), {"list"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->exitCode, 0) << list->err;
    EXPECT_THAT(list->out, HasSubstr("Coins = 77  (takes"));
    EXPECT_THAT(list->out, HasSubstr("ControllsChoice = \"Slider\""));

    const std::optional<RunResult> set = settingsWhereNothingIsWritten(data_.path(), {"set", "Coins", "5"});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->exitCode, 1);
    EXPECT_EQ(linesOf(set->err).size(), 1u) << set->err;
    EXPECT_EQ(get("Coins"), "77\n");
}

// Whatever a value holds, the listing gives it one line: text quoted, control characters escaped.
TEST_F(SettingsCommand, ListGivesEveryValueOneLineWhateverItHolds) {
    ASSERT_EQ(settings({"set", "Coins", "5"}).exitCode, 0);
    // char(10), char(27) and char(13) put a newline, an escape and a carriage return into the
    // rows. Printed raw, the first value would add a line reading Coins = 999999 to the listing.
    storeRaw(
        data_ / "settings.db",
        "INSERT OR REPLACE INTO settings VALUES ('ControllsChoice', 'text', 'Tilt' || char(10) || 'Coins = "
        "999999'), ('Stray' || char(27) || '[2J', 'text', 'a' || char(13) || '\"b\"')");
    const RunResult list = settings({"list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const std::vector<std::string> lines = linesOf(list.out);
    // One line for each known key and one for the stray row; a newline that slipped through would
    // raise the count.
    EXPECT_EQ(lines.size(), saved::allKeys().size() + 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Coins = "); }),
              1);
    EXPECT_THAT(lines, ::testing::Contains(
                           "ControllsChoice = \"Tilt\\nCoins = 999999\"  (takes \"Slider\" or \"Tilt\")"));
    EXPECT_THAT(lines,
                ::testing::Contains("\"Stray\\x1b[2J\" = \"a\\r\\\"b\\\"\"  (not a key the game uses)"));
    EXPECT_EQ(list.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(list.out.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace dash::test
