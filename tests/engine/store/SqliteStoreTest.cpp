/*
 * Checks the store in normal use and when saving is held up. The fixture opens a file in a fresh
 * temporary directory, and tests often open it twice: a second connection sees only what is
 * committed, and a reopened store shows what reached the disk. Observers are called after a
 * commit, so their tests look through the second connection from inside the callback. Other tests
 * lock the database, kill a forked child in the middle of a batch, or watch the main file grow as
 * the log is folded into it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <variant>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

using Entry = SqliteStore::Entry;

class SqliteStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> openStore() {
        // The placeholder proves that open clears the report when there is nothing to say.
        std::string report = "unset";
        auto store = SqliteStore::open(file_, &report);
        EXPECT_TRUE(store != nullptr) << report;
        EXPECT_EQ(report, "");
        return store;
    }

    test::TempDir dir_;
    // A directory that does not exist yet: open creates it.
    std::filesystem::path file_ = dir_ / "save" / "settings.db";
};

TEST_F(SqliteStoreTest, FreshStoreAnswersWithDefaults) {
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(std::filesystem::exists(file_));
    EXPECT_EQ(store->readInt("coins", 7), 7);
    EXPECT_EQ(store->readInt("coins", -3), -3);  // a default is not stored
    EXPECT_EQ(store->readString("name", "Ann"), "Ann");
    EXPECT_EQ(store->readString("name", {}), "");
    EXPECT_EQ(store->get("coins"), std::nullopt);
    EXPECT_TRUE(store->list().empty());
}

// The type held by the variant decides whether the value goes through the integer or the string
// calls.
struct Written {
    std::string key;
    std::variant<int, std::string> value;
};

TEST_F(SqliteStoreTest, BothKindsRoundTripWithinTheSessionAndAfterReopen) {
    using namespace std::string_literals;
    // The s suffix matters for text with a nul inside: from a plain literal the key would end at
    // "nul", while the suffix keeps its full length. The other rows cover the limits of int, empty
    // keys and values, text beyond ASCII, a long value, and quotes that would break SQL put
    // together from strings.
    const std::vector<Written> written = {
        {"coins", 42},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"zero", 0},
        {"name", "Ann"s},
        {"empty", ""s},
        {"", "an empty key"s},
        {"ключ ✓", "значение ✓"s},
        {"nul\0key"s, "a\0b"s},
        {"long", std::string(100000, 'x')},
        {"quote'\"; DROP TABLE settings; --", "'); DELETE FROM settings; --"s},
    };
    // Runs once on the store that made the writes and once after reopening, so a value held only
    // in memory would fail the second time.
    auto expectAll = [&](SqliteStore& store) {
        std::vector<Entry> expected;
        for (const auto& [key, value] : written) {
            SCOPED_TRACE(key);
            if (const int* number = std::get_if<int>(&value)) {
                // The fallbacks 1234 and "fallback" are not among the written values, so getting a
                // default back cannot pass for a stored value.
                EXPECT_EQ(store.readInt(key, 1234), *number);
                // Entries carry integers as decimal text, so INT_MIN is expected as "-2147483648"
                // with the flag set to true.
                expected.push_back({key, true, std::to_string(*number)});
            } else {
                EXPECT_EQ(store.readString(key, "fallback"), std::get<std::string>(value));
                expected.push_back({key, false, std::get<std::string>(value)});
            }
            EXPECT_EQ(store.get(key), expected.back());
        }
        // list() is expected in key order, with the empty key first, while the table above is in
        // no order.
        std::sort(expected.begin(), expected.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        EXPECT_EQ(store.list(), expected);
    };
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        for (const auto& [key, value] : written) {
            if (const int* number = std::get_if<int>(&value)) {
                store->writeInt(key, *number);
            } else {
                store->writeString(key, std::get<std::string>(value));
            }
        }
        expectAll(*store);
    }
    auto reopened = openStore();
    ASSERT_TRUE(reopened);
    expectAll(*reopened);
}

TEST_F(SqliteStoreTest, DefaultConstructedViewsAreStoredAsEmptyStrings) {
    auto store = openStore();
    ASSERT_TRUE(store);
    // Such a view has a null data pointer, and SQLite binds a null text pointer as NULL. The store
    // has to save an empty string for both key and value instead.
    store->writeString(std::string_view{}, std::string_view{});
    EXPECT_EQ(store->get(""), (Entry{"", false, ""}));
}

TEST_F(SqliteStoreTest, KeyOfTheOtherKindReadsAsDefaultAndRewritesSwitchKind) {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->writeInt("x", 5);
    EXPECT_EQ(store->readString("x", "d"), "d");
    // A key holds one value of one kind: writing the string replaces the 5, and the integer read
    // then falls back to its default.
    store->writeString("x", "five");
    EXPECT_EQ(store->readInt("x", -1), -1);
    EXPECT_EQ(store->readString("x", "d"), "five");
    store->writeInt("x", 6);
    EXPECT_EQ(store->readInt("x", -1), 6);
    EXPECT_EQ(store->readString("x", "d"), "d");
    store->writeString("digits", "12");  // no conversion either way
    EXPECT_EQ(store->readInt("digits", 0), 0);

    // Closes the old store first; assigning the new one directly would open the file while the old
    // connection was still there.
    store = nullptr;
    store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->readInt("x", -1), 6);
    EXPECT_EQ(store->readString("x", "d"), "d");
    EXPECT_EQ(store->list(), (std::vector<Entry>{{"digits", false, "12"}, {"x", true, "6"}}));
}

TEST_F(SqliteStoreTest, KeysAreCaseSensitive) {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->writeInt("Coins", 1);
    store->writeInt("coins", 2);
    EXPECT_EQ(store->readInt("Coins", 0), 1);
    EXPECT_EQ(store->readInt("coins", 0), 2);
    // A spelling that was never written gets the default, so neither of the two stored keys
    // answers for it.
    EXPECT_EQ(store->readInt("COINS", 0), 0);
}

TEST_F(SqliteStoreTest, ResetRemovesEveryKeyForGood) {
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        store->writeInt("coins", 3);
        store->writeString("name", "Ann");
        store->reset();
        // Checked in the same session and again after reopening, since a reset that cleared only
        // memory would bring the keys back.
        EXPECT_TRUE(store->list().empty());
        EXPECT_EQ(store->readInt("coins", 0), 0);
        EXPECT_EQ(store->readString("name", "none"), "none");
    }
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->list().empty());
    // The store must still take writes after a reset.
    store->writeInt("coins", 4);
    EXPECT_EQ(store->readInt("coins", 0), 4);
}

TEST_F(SqliteStoreTest, ObserverHearsEachWriteOnceItIsVisibleToAnotherConnection) {
    auto store = openStore();
    // A second connection to the same file, which cannot see the first one's uncommitted writes.
    auto other = openStore();
    ASSERT_TRUE(store && other);
    std::vector<Entry> heard;
    store->setWriteObserver([&](std::string_view key, std::string_view valueText, bool isInt) {
        heard.push_back({std::string(key), isInt, std::string(valueText)});
        // The entry is recorded first, then looked up through the other connection; if the
        // observer ran inside the transaction, this would find the old value or none.
        EXPECT_EQ(other->get(key), heard.back()) << "observer ran before the commit";
        EXPECT_EQ(store->get(key), heard.back());  // the observer may read the store it observes
    });
    store->writeInt("coins", -42);
    store->writeString("name", "Ann");
    store->writeInt("coins", 7);
    // Integers reach the observer as text, and both writes to "coins" are heard, in order.
    EXPECT_EQ(heard,
              (std::vector<Entry>{{"coins", true, "-42"}, {"name", false, "Ann"}, {"coins", true, "7"}}));
}

// A batch is one transaction: nothing of it is on disk, or heard of, until it commits, and then all of it
// is, the writes heard in the order they were made (a counter's 5 and then its 1).
TEST_F(SqliteStoreTest, BatchLandsWholeAndIsHeardOfOnlyOnceCommitted) {
    auto store = openStore();
    auto other = openStore();
    ASSERT_TRUE(store && other);
    store->writeInt("coins", 600);
    std::vector<Entry> heard;
    store->setWriteObserver([&](std::string_view key, std::string_view valueText, bool isInt) {
        heard.push_back({std::string(key), isInt, std::string(valueText)});
        // These hold on each call, the first included: when "skin" is heard, "coins" is already
        // 100 and "counter" already 1, because the whole batch is committed before the first call.
        EXPECT_EQ(other->readInt("coins", -1), 100) << "heard of before the commit";
        EXPECT_EQ(other->readInt("counter", -1), 1);
        EXPECT_EQ(other->readString("skin", ""), "bought");
    });
    store->startBatch();
    const SaveResult first = store->writeString("skin", "bought");
    // Not saved and no reason given means the write is waiting for the commit; a refused write
    // comes with a reason.
    EXPECT_FALSE(first.saved);
    EXPECT_EQ(first.why, "");
    store->writeInt("coins", 100);
    store->writeInt("counter", 5);
    store->writeInt("counter", 1);
    EXPECT_EQ(store->readInt("coins", -1), 100);  // the game reads its own writes at once
    // The other connection still sees the 600 from before the batch, and no "skin" at all.
    EXPECT_EQ(other->readInt("coins", -1), 600);
    EXPECT_EQ(other->readString("skin", "absent"), "absent");
    EXPECT_TRUE(heard.empty());
    store->commitBatch();
    EXPECT_EQ(heard, (std::vector<Entry>{{"skin", false, "bought"},
                                         {"coins", true, "100"},
                                         {"counter", true, "5"},
                                         {"counter", true, "1"}}));
    // Writes that waited in a batch do not count as failures.
    EXPECT_EQ(store->health().failed, 0);
    EXPECT_TRUE(store->health().unsaved.empty());
}

// A batch that never commits (the game killed in the middle of a frame) leaves nothing of itself behind.
TEST_F(SqliteStoreTest, KilledBeforeTheBatchCommitsLeavesNoneOfIt) {
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        // The store closes at the end of this scope, so 600 is on disk and no SQLite connection is
        // carried across the fork.
        store->writeInt("coins", 600);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        char signal = 'x';
        if (auto store = SqliteStore::open(file_, nullptr)) {
            store->startBatch();
            store->writeString("skin", "bought");
            store->writeInt("coins", 100);
            // Sent while the batch is still open, so the parent kills the child with both writes
            // made and neither committed.
            signal = 'w';
        }
        if (write(ready[1], &signal, 1) != 1) _exit(2);
        for (;;)
            pause();
    }
    // Once the parent's write end is closed, the read below ends even if the child dies before it
    // writes.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Without this a child that failed to open the store would pass the checks below, as it would
    // have changed nothing.
    ASSERT_EQ(signal, 'w');
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->readInt("coins", -1), 600);
    EXPECT_EQ(store->readString("skin", "absent"), "absent");
}

// A look that writes nothing: a missing file stays missing, writes are refused, and a store that another
// program holds reads as it is on disk.
TEST_F(SqliteStoreTest, ReadOnlyLookWritesNothing) {
    std::string report = "unset";
    // A missing file gives a working store that answers with defaults, not a null pointer.
    auto missing = SqliteStore::open(file_, &report, {}, SqliteStore::Access::ReadOnly);
    ASSERT_TRUE(missing) << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(missing->readInt("coins", 7), 7);
    EXPECT_FALSE(missing->writeInt("coins", 1).saved);
    missing.reset();
    // Not even the "save" directory may have been created.
    EXPECT_FALSE(std::filesystem::exists(file_.parent_path()));

    auto store = openStore();
    ASSERT_TRUE(store);
    store->writeInt("coins", 40);
    // Opened while the writing store is still open, so the look has to manage beside a live
    // connection.
    auto look = SqliteStore::open(file_, &report, {}, SqliteStore::Access::ReadOnly);
    ASSERT_TRUE(look) << report;
    EXPECT_EQ(look->readInt("coins", -1), 40);
    const SaveResult refused = look->writeInt("coins", 50);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.why, "the store is open for reading only");
    // Asked of the writing store, which shows that the refused 50 did not get through.
    EXPECT_EQ(store->readInt("coins", -1), 40);
}

// Another connection holding the write lock makes writes fail as a full disk does: the store keeps the
// latest value of each key, reads it back, says so to the caller and once to its health observer, and
// saves everything with the first retry that gets through.
TEST_F(SqliteStoreTest, RefusedWritesAreKeptReadBackAndSavedByTheRetry) {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->writeInt("coins", 1);
    std::vector<std::string> heard;
    store->setWriteObserver([&](std::string_view key, std::string_view value, bool) {
        heard.push_back(std::string(key) + "=" + std::string(value));
    });
    std::vector<std::string> health;
    store->setHealthObserver([&](std::string_view why) { health.emplace_back(why); });

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &blocker), SQLITE_OK);
    // Takes the write lock at once without changing anything; reads go on, and other writers are
    // refused until the rollback.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    const SaveResult refused = store->writeInt("coins", 2);
    // The clock starts after the first refused write, so only the writes made once the store knows
    // of the trouble must be quick.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<SaveResult> later{store->writeInt("coins", 3), store->writeString("name", "Ann")};
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200))
        << "writes while the disk refuses must not stall the game";
    // A retry while the lock is still held; it must fail quietly, with nothing printed to stderr.
    store->retryNow();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.why, "database is locked");
    for (const SaveResult& result : later)
        EXPECT_FALSE(result.saved);
    EXPECT_EQ(store->readInt("coins", 0), 3) << "the game reads what it wrote";
    EXPECT_EQ(store->readString("name", ""), "Ann");
    EXPECT_EQ(store->list(), (std::vector<Entry>{{"coins", true, "3"}, {"name", false, "Ann"}}));
    // Three writes and a retry were refused, but the observer is told once, when the trouble
    // starts.
    EXPECT_EQ(health, std::vector<std::string>{"database is locked"});
    EXPECT_TRUE(heard.empty());
    SqliteStore::SaveHealth during = store->health();
    // Failures count writes and unsaved lists keys: "coins" failed twice and "name" once, which
    // gives 3 failures and 2 keys.
    EXPECT_EQ(during.failed, 3);
    EXPECT_EQ(during.unsaved, (std::vector<std::string>{"coins", "name"}));

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_TRUE(store->retryNow());
    // Only the latest value of a key is saved and heard of, so "coins=2" does not appear.
    EXPECT_EQ(heard, (std::vector<std::string>{"coins=3", "name=Ann"}));
    // An empty reason tells the health observer that saving works again.
    EXPECT_EQ(health, (std::vector<std::string>{"database is locked", ""}));
    const SqliteStore::SaveHealth after = store->health();
    // The failure count is a running total that recovery does not lower; recovered counts the 2
    // keys that were saved, not the 3 writes that failed.
    EXPECT_EQ(after.failed, 3);
    EXPECT_EQ(after.recovered, 2);
    EXPECT_TRUE(after.unsaved.empty());
    EXPECT_TRUE(store->writeInt("coins", 4).saved);

    store = nullptr;
    store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->readInt("coins", 0), 4);
    EXPECT_EQ(store->readString("name", ""), "Ann");
}

// The log is folded back into the main file without closing the store: its size grows as the
// pages land there. Without a checkpoint the main file would keep its size until close.
bool mainFileReaches(const std::filesystem::path& file, std::uintmax_t bytes) {
    // The checkpoint runs in the background, so the size is polled every 5 ms, and a checkpoint
    // that never comes ends in a failure after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(file) < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(SqliteStoreTest, LogIsCheckpointedInTheBackgroundOnceItGrows) {
    auto store = openStore();
    ASSERT_TRUE(store);
    // 4 MB of rows; the last stretch of log below the checkpoint size may stay in the log.
    const std::string text(2000, 'v');
    for (int i = 0; i < 2000; ++i)
        store->writeString("level" + std::to_string(i), text);
    // The text alone comes to 2000 * 2000 = 4,000,000 bytes; half of that must reach the main file
    // while the store is still open.
    EXPECT_TRUE(mainFileReaches(file_, 2000 * 2000 / 2)) << std::filesystem::file_size(file_);
    EXPECT_EQ(store->readString("level1999", ""), text);
}

TEST_F(SqliteStoreTest, CalmMomentCheckpointsASmallLog) {
    auto store = openStore();
    ASSERT_TRUE(store);
    // Measured after opening, so that the tables a new store creates are not mistaken for growth.
    const auto before = std::filesystem::file_size(file_);
    for (int i = 0; i < 20; ++i)
        store->writeString("level" + std::to_string(i), std::string(2000, 'v'));
    store->calmMoment();
    // All 20 * 2000 = 40,000 bytes of text must arrive, where the test above asks for half, since
    // a calm moment is expected to fold in the log however short it is.
    EXPECT_TRUE(mainFileReaches(file_, before + 20 * 2000)) << std::filesystem::file_size(file_);
}

}  // namespace
}  // namespace dash
