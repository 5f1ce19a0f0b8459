/*
 * Checks what SqliteStore::open does with a file it cannot use as it stands. Parameterised cases
 * build one damaged or foreign file each, then expect it to be kept byte for byte under another
 * name while an empty store takes its place and a single line reports why. Further tests cover the
 * log beside such a file, repeated damage, an empty file and a path that cannot be created. Two
 * more put unusable rows into a sound store, where the file stays and just those rows are moved
 * aside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <random>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

std::string readBytes(const std::filesystem::path& file) {
    // The file has to exist, as file_size throws otherwise; the buffer gets its full size first
    // because read fills it in place.
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t count, unsigned seed) {
    // The generator's output is fixed by the C++ standard, so one seed gives the same bytes on
    // each run, and different seeds give files that can be told apart.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A database of some other program; with leaveLog its last writes stay in its -wal file.
void makeForeignDb(const std::filesystem::path& file, const char* sql, bool leaveLog = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (leaveLog) {
        // The last connection to close normally folds the log into the main file and deletes it.
        // Switching that off leaves the rows written below in the -wal file, as after a crash.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Pages past the header of a real store overwritten with noise.
void makeCorruptStore(const std::filesystem::path& file) {
    {
        // The inner scope closes the store before its bytes are read, so that the rows are in the
        // main file and not still in a log.
        auto store = SqliteStore::open(file, nullptr);
        ASSERT_TRUE(store);
        for (int i = 0; i < 300; ++i)
            store->writeString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = readBytes(file);
    // The 300 values of 200 characters alone take 60000 bytes, so the 16384 needed here are there
    // unless the writes failed.
    ASSERT_GT(bytes.size(), 4 * 4096u);
    // Replaces bytes 8192 to 16383 and leaves the start intact, so the file still looks like a
    // database and the damage shows only further in.
    bytes.replace(2 * 4096, 2 * 4096, randomBytes(2 * 4096, 7));
    writeBytes(file, bytes);
}

class SqliteStoreDamageTest : public ::testing::Test {
protected:
    // The files kept aside so far, companions (-wal, -shm) left out.
    std::vector<std::filesystem::path> keptFiles() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            const bool companion =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("settings.db.damaged-") && !companion) kept.push_back(entry.path());
        }
        // Directory order is unspecified; sorting lets the results of two calls be compared
        // directly.
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    // Opens the damaged file: one line names it, why, and where it went; the store starts empty.
    std::unique_ptr<SqliteStore> openDamaged(const std::string& reason = "") {
        std::string report;
        auto store = SqliteStore::open(file_, &report);
        EXPECT_TRUE(store != nullptr) << report;
        EXPECT_EQ(report.find('\n'), std::string::npos) << report;
        const std::string named = "settings store " + file_.string();
        // The reason is matched as a prefix of the text in brackets, so an empty one accepts
        // whatever cause is given, and "its settings table has other columns" also matches a
        // longer sentence that starts that way.
        EXPECT_TRUE(report.starts_with(named + " is damaged (" + reason) ||
                    report.starts_with(named + " is not the game's (" + reason))
            << report;
        EXPECT_TRUE(report.ends_with(", starting with defaults")) << report;
        // EXPECT_TRUE above does not stop the function, so a null store has to be skipped here;
        // callers assert on the returned pointer.
        if (store) {
            EXPECT_TRUE(store->list().empty());
        }
        return store;
    }

    test::TempDir dir_;
    std::filesystem::path file_ = dir_ / "settings.db";
};

// One way to spoil the file: make writes it at the given path, and reason is how the explanation
// in the report must begin.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedFileTest : public SqliteStoreDamageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsItWasAndAFreshStoreTakesItsPlace) {
    GetParam().make(file_);
    // Taken before the store opens the file, so that it shows what open was given.
    const std::string original = readBytes(file_);
    {
        auto store = openDamaged(GetParam().reason);
        ASSERT_TRUE(store);
        // Writing to the fresh store before the comparison below also shows that its writes do not
        // reach the file kept aside.
        store->writeInt("coins", 5);
    }
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), original);

    // The placeholder shows that a clean open clears the report instead of leaving it untouched.
    std::string report = "unset";
    auto reopened = SqliteStore::open(file_, &report);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(report, "");
    EXPECT_EQ(reopened->readInt("coins", 0), 5);
    // The replacement is accepted as the game's own file, so a second open keeps nothing further
    // aside.
    EXPECT_EQ(keptFiles(), kept);
}

// The last argument turns each name into part of the test's name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(Damage{"RandomBytes", [](const auto& file) { writeBytes(file, randomBytes(8192, 1)); },
                             "file is not a database"},
                      Damage{"ShortText", [](const auto& file) { writeBytes(file, "coins=5\n"); },
                             "file is not a database"},
                      Damage{"ForeignTables",
                             [](const auto& file) {
                                 makeForeignDb(file, "CREATE TABLE scores (player TEXT, points INT)");
                             },
                             "it holds a table \"scores\" that the game did not make"},
                      Damage{"SettingsTableOfAnotherShape",
                             [](const auto& file) {
                                 makeForeignDb(file,
                                               "CREATE TABLE settings (name TEXT PRIMARY KEY, value INT);"
                                               "INSERT INTO settings VALUES ('coins', 3)");
                             },
                             "its settings table has other columns"},
                      // Anything in the file the game did not make is not trusted: a trigger would run inside
                      // the game's own saves, an index or a view could change what reads and writes do.
                      Damage{"Trigger",
                             [](const auto& file) {
                                 { ASSERT_TRUE(SqliteStore::open(file, nullptr)); }
                                 // The store creates its own tables first, so the trigger is the
                                 // one foreign object in the file. The row added with it is an
                                 // ordinary integer value and gives no cause for refusal.
                                 makeForeignDb(file,
                                               "INSERT INTO settings VALUES ('Coins', 'int', 5);"
                                               "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN "
                                               "DELETE FROM settings; END");
                             },
                             "it holds a trigger \"wipe\" that the game did not make"},
                      Damage{"ViewAndIndex",
                             [](const auto& file) {
                                 { ASSERT_TRUE(SqliteStore::open(file, nullptr)); }
                                 // With two foreign objects the report names one, the index, and
                                 // counts the view as "1 more".
                                 makeForeignDb(file,
                                               "CREATE INDEX byValue ON settings (value);"
                                               "CREATE VIEW everything AS SELECT * FROM settings");
                             },
                             "it holds an index \"byValue\" that the game did not make (and 1 more)"},
                      Damage{"SettingsTableWithoutItsRules",
                             [](const auto& file) {
                                 // The column names are key, kind and value, with no constraint
                                 // beyond the primary key, so comparing names alone would let this
                                 // table through.
                                 makeForeignDb(
                                     file, "CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value)");
                             },
                             "its settings table has other columns or rules than the game's"},
                      Damage{"SetAsideTableOfAnotherShape",
                             [](const auto& file) {
                                 { ASSERT_TRUE(SqliteStore::open(file, nullptr)); }
                                 // This succeeds only if a fresh store has no set_aside table yet;
                                 // the one made here then has the right name and the wrong
                                 // columns.
                                 makeForeignDb(file, "CREATE TABLE set_aside (key)");
                             },
                             "its set_aside table has other columns or rules than the game's"},
                      Damage{"CorruptPages", makeCorruptStore, ""}),
    [](const ::testing::TestParamInfo<Damage>& test) { return std::string(test.param.name); });

TEST_F(SqliteStoreDamageTest, LogOfADamagedFileIsKeptWithItAndNotReplayedIntoTheFreshStore) {
    makeForeignDb(file_, "CREATE TABLE settings (k, v); INSERT INTO settings VALUES ('coins', 3)", true);
    const std::filesystem::path log = file_.string() + "-wal";
    // Guards the setup: with an empty log the comparison at the end would prove nothing.
    ASSERT_GT(std::filesystem::file_size(log), 0u);
    // Both files are read before open, since opening a database can fold its log into it.
    const std::string original = readBytes(file_);
    const std::string originalLog = readBytes(log);

    auto store = openDamaged();
    ASSERT_TRUE(store);
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), original);
    // SQLite finds a log by the database's name plus "-wal", so the log has to take the kept
    // file's new name to stay usable with it, and must not stay beside the new settings.db.
    EXPECT_EQ(readBytes(kept[0].string() + "-wal"), originalLog);
}

TEST_F(SqliteStoreDamageTest, SecondDamagedOpenKeepsBothFiles) {
    const std::string first = randomBytes(4096, 1);
    const std::string second = randomBytes(4096, 2);
    for (const auto* bytes : {&first, &second}) {
        writeBytes(file_, *bytes);
        // The returned store is a temporary that closes at the end of this statement, so the next
        // round overwrites a file nobody has open.
        ASSERT_TRUE(openDamaged("file is not a database"));
    }
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {readBytes(kept[0]), readBytes(kept[1])};
    // Nothing here relies on which kept name sorts first, so the contents are sorted and compared
    // as a set. A second file that replaced the first would already fail the count above.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(SqliteStoreDamageTest, EmptyFileIsAFreshStoreNotADamagedOne) {
    // SQLite treats a file of zero bytes as a new database, so there is nothing to keep and
    // nothing to report.
    writeBytes(file_, "");
    std::string report = "unset";
    auto store = SqliteStore::open(file_, &report);
    ASSERT_TRUE(store);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(keptFiles().empty());
}

// A row of a kind the store does not know breaks the table's own rule; it is one unusable value, set
// aside with its reason, and every other key stays.
TEST_F(SqliteStoreDamageTest, RowOfAnUnknownKindIsSetAsideAndTheRestStays) {
    {
        auto store = SqliteStore::open(file_, nullptr);
        ASSERT_TRUE(store);
        store->writeInt("Coins", 900);
        store->writeString("Tolph1Button", "bought");
    }
    makeForeignDb(file_,
                  "PRAGMA ignore_check_constraints = ON; INSERT INTO settings VALUES ('Stray', 'blob', 1)");
    std::string report;
    auto store = SqliteStore::open(file_, &report);
    ASSERT_TRUE(store) << report;
    // Open succeeds and still reports: the file is sound, so the report tells of one value rather
    // than of damage.
    EXPECT_EQ(report,
              "settings store " + file_.string() +
                  ": \"Stray\" is of a kind the store does not know (\"blob\"); moved to its set_aside "
                  "table, so it reads as absent");
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(store->readInt("Coins", 0), 900);
    EXPECT_EQ(store->readString("Tolph1Button", "not"), "bought");
    ASSERT_EQ(store->unusable().size(), 1u);
    EXPECT_TRUE(store->unusable()[0].keptAside);
}

// However many values cannot be used, the report names a few and counts the rest.
TEST_F(SqliteStoreDamageTest, ManyUnusableValuesAreCountedNotListed) {
    { ASSERT_TRUE(SqliteStore::open(file_, nullptr)); }
    // Counts from 1 to 20000 and inserts k1 to k20000, each marked 'int' but holding text. The
    // check on the table lets these through, so the store itself has to notice the mismatch.
    makeForeignDb(file_,
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                  " INSERT INTO settings SELECT 'k' || i, 'int', 'text' FROM n");
    std::string report;
    auto store = SqliteStore::open(file_, &report);
    ASSERT_TRUE(store) << report;
    const auto lines = std::count(report.begin(), report.end(), '\n') + 1;
    // Five values get a line each and the sixth line counts the rest: 20000 - 5 = 19995.
    EXPECT_EQ(lines, 6) << report;
    EXPECT_THAT(report,
                ::testing::HasSubstr(": and 19995 more values the game cannot use; moved to its set_aside"));
    // Only the report is shortened; the list of unusable values stays complete.
    EXPECT_EQ(store->unusable().size(), 20000u);
    EXPECT_TRUE(store->list().empty());
}

TEST_F(SqliteStoreDamageTest, UnusablePlaceGivesNullAndOneLine) {
    // A regular file stands where the parent directory would have to be, so neither the directory
    // nor the database can be made.
    writeBytes(dir_ / "blocker", "a file where a directory should be");
    const auto file = dir_ / "blocker" / "settings.db";
    std::string report;
    EXPECT_EQ(SqliteStore::open(file, &report), nullptr);
    EXPECT_TRUE(report.starts_with("settings store " + file.string() + " cannot be created")) << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << report;
}

}  // namespace
}  // namespace dash
