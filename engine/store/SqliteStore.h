#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteHandles.h"

namespace dash {

class WalCheckpointer;

/// The settings store as a SQLite file: every write is its own committed transaction, so a value
/// survives a killed process the moment the write returns. A write the disk refuses is kept in
/// memory, read back from there, and tried again (the latest value of each key) until it goes
/// through or the store closes.
class SqliteStore final : public SettingsStore {
public:
    /// One stored key, with its value as text.
    struct Entry {
        std::string key;
        bool isInt = false;
        std::string valueText;
        bool operator==(const Entry&) const = default;
    };

    /// A stored value that no read can use, with why; it is moved to the file's set_aside table
    /// before anything is written over it.
    struct Unusable {
        std::string key;
        std::string valueText;
        std::string why;
        /// False while it still waits in the settings table (the file was busy at open).
        bool keptAside = false;
    };

    /// How saving has gone since the store opened.
    struct SaveHealth {
        /// Writes that were not on disk when they returned.
        long long failed = 0;
        /// Kept values that reached the disk later.
        long long recovered = 0;
        /// Keys whose latest value is not on disk, sorted.
        std::vector<std::string> unsaved;
        /// The last failure in SQLite's words; empty while nothing waits.
        std::string why;
    };

    /// Called after a write has committed, with the value as text.
    using WriteObserver = std::function<void(std::string_view key, std::string_view valueText, bool isInt)>;
    /// Called when saving starts failing (with why) and when everything kept is on disk again (empty).
    using HealthObserver = std::function<void(std::string_view why)>;

    /// Whether the store may change its file.
    enum class Access {
        /// The game's own: creates what is missing, keeps damage aside, moves unusable values aside.
        Write,
        /// A look that writes nothing, where another game owns the store or the disk refuses writes: a
        /// missing, damaged or foreign file reads as empty (and nothing is made), unusable values read as
        /// absent, and every write is refused.
        ReadOnly,
    };

    /// Opens or creates file (and its directories). A damaged file, or one holding anything the game
    /// did not make, is kept aside under a new name, *report (may be null) gets one line saying so and
    /// the store starts empty. A stored value the game cannot use (not of its kind in `kinds`, or not a
    /// value of its own kind) is moved to the set_aside table, one line of *report each for the first
    /// few and one counting the rest. *report is cleared when there is nothing to say. nullptr, with the
    /// reason in *report, only when no store can be made (or, to read, opened) at file.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string* report,
                                             const KeyKinds& kinds = {}, Access access = Access::Write);
    /// Stops the checkpoint thread and folds the log back into the file; what is still kept is lost
    /// (retryNow first, and report what it leaves).
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// The stored integer, or fallback (absent key, or a value that is not an int32 integer).
    int readInt(std::string_view key, int fallback) override;
    /// Commits value under key before returning, unless the disk refuses (then kept and retried).
    SaveResult writeInt(std::string_view key, int value) override;
    /// The stored string, or fallback (absent key, or a value that is not a string).
    std::string readString(std::string_view key, std::string_view fallback) override;
    /// Commits value under key before returning, unless the disk refuses (then kept and retried).
    SaveResult writeString(std::string_view key, std::string_view value) override;

    /// Sets the one observer of committed writes (it may read the store; empty function to clear).
    void setWriteObserver(WriteObserver observer);
    /// Sets the one observer of saving starting to fail and recovering.
    void setHealthObserver(HealthObserver observer);
    /// Every key that reads as stored, sorted by key.
    std::vector<Entry> list();
    /// The key's entry, or nullopt when it reads as absent.
    std::optional<Entry> get(std::string_view key);
    /// Values no read can use, kept aside now or waiting to be.
    std::vector<Unusable> unusable();
    /// From now until commitBatch, writes are kept (and read back) but not committed: everything one
    /// step of the game writes lands in one transaction or not at all, so a purchase never keeps the
    /// skin without the charge. A write in a batch returns saved false with an empty why.
    void startBatch();
    /// Commits the batch's writes, with any kept from before, in one transaction; the write observer
    /// hears of each write of the batch, in order, only once it has committed. A refused commit keeps
    /// the values, to be tried again as a refused write is.
    void commitBatch();
    /// Removes every key in one transaction.
    SaveResult reset();
    /// A hint that a stall would go unnoticed now (scene load): copy the log back into the file.
    void calmMoment();
    /// Tries the kept writes again now; true when nothing is left unsaved.
    bool retryNow();
    /// Tries the kept writes now and folds the log back into the file; inside a batch, at its commit.
    void saveNow() override;
    /// How saving has gone so far.
    SaveHealth health() const;

private:
    struct Kept {
        bool isInt = false;
        int number = 0;
        std::string text;
        bool failedBefore = false;
    };
    struct BatchWrite {
        std::string key;
        std::string valueText;
        bool isInt = false;
    };
    struct Row {
        std::string kind;
        int type = 0;
        std::string valueText;
        long long number = 0;
    };

    SqliteStore(std::filesystem::path file, SqliteDb db, KeyKinds kinds);
    static std::unique_ptr<SqliteStore> finishOpen(const std::filesystem::path& file, SqliteDb db,
                                                   const KeyKinds& kinds, bool readOnly, std::string* report,
                                                   const std::string& kept);
    std::optional<Row> row(std::string_view key);
    std::optional<std::string> whyUnusable(std::string_view key, const Row& row,
                                           std::optional<ValueKind> reading) const;
    void findUnusable(std::string* report);
    SaveResult keep(std::string_view key, Kept value);
    bool flush();
    // The batch's commit, under the lock: `now` tries a disk that refused a moment ago at once.
    void commitKept(bool now);
    bool runFlush(bool clearAll);
    void reportFailure(const char* what, std::string_view key);

    std::filesystem::path file_;
    SqliteDb db_;
    KeyKinds kinds_;
    SqliteStatement read_;
    SqliteStatement writeInt_;
    SqliteStatement writeString_;
    SqliteStatement list_;
    SqliteStatement reset_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    WriteObserver observer_;
    HealthObserver healthObserver_;
    // Writes not on disk yet, the latest value of each key; reads answer from here first.
    std::map<std::string, Kept, std::less<>> kept_;
    // Unusable values still in the settings table: moved aside by the next flush, before any write.
    std::map<std::string, Unusable, std::less<>> waitingAside_;
    // The writes of the batch under way, in the order made, for the observer once they commit.
    std::vector<BatchWrite> batch_;
    bool batching_ = false;
    bool saveAtCommit_ = false;
    long long failed_ = 0;
    long long recovered_ = 0;
    std::string failure_;
    // The last transaction's failure in SQLite's words (its rollback would replace the message).
    std::string failureText_;
    int failureCode_ = 0;
    std::chrono::steady_clock::time_point nextTry_{};
    // While writes are kept, a busy file is not waited for long: the game must not stall on it.
    bool patient_ = true;
    bool readOnly_ = false;
    // Recursive so that the observers may read the store from inside a write.
    mutable std::recursive_mutex mutex_;
};

}  // namespace dash
