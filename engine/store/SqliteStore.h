#pragma once

#include <filesystem>
#include <functional>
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
/// survives a killed process the moment the write returns.
class SqliteStore final : public SettingsStore {
public:
    /// One stored key, with its value as text.
    struct Entry {
        std::string key;
        bool isInt = false;
        std::string valueText;
        bool operator==(const Entry&) const = default;
    };

    /// Called after a write has committed, with the value as text.
    using WriteObserver = std::function<void(std::string_view key, std::string_view valueText, bool isInt)>;

    /// Opens or creates file (and its directories). A damaged file is kept aside under a new name,
    /// *report (may be null) gets one line saying so and the store starts empty; *report is cleared
    /// otherwise. nullptr, with the reason in *report, only when no store can be made at file.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string* report);
    /// Stops the checkpoint thread and folds the log back into the file.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// The stored integer, or fallback (absent key, or a string under it).
    int readInt(std::string_view key, int fallback) override;
    /// Commits value under key before returning; a failure is logged on stderr, never thrown.
    void writeInt(std::string_view key, int value) override;
    /// The stored string, or fallback (absent key, or an integer under it).
    std::string readString(std::string_view key, std::string_view fallback) override;
    /// Commits value under key before returning; a failure is logged on stderr, never thrown.
    void writeString(std::string_view key, std::string_view value) override;

    /// Sets the one observer of committed writes (it may read the store; empty function to clear).
    void setWriteObserver(WriteObserver observer);
    /// Every key, sorted by key.
    std::vector<Entry> list();
    /// The key's entry, or nullopt when absent.
    std::optional<Entry> get(std::string_view key);
    /// Removes every key in one transaction.
    void reset();
    /// A hint that a stall would go unnoticed now (scene load): copy the log back into the file.
    void calmMoment();

private:
    SqliteStore(std::filesystem::path file, SqliteDb db);
    bool commit(sqlite3_stmt* statement, const char* what, std::string_view key);
    void reportFailure(const char* what, std::string_view key);

    std::filesystem::path file_;
    SqliteDb db_;
    SqliteStatement readInt_;
    SqliteStatement readString_;
    SqliteStatement writeInt_;
    SqliteStatement writeString_;
    SqliteStatement get_;
    SqliteStatement list_;
    SqliteStatement reset_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    WriteObserver observer_;
    // Recursive so that the observer may read the store from inside a write.
    std::recursive_mutex mutex_;
};

}  // namespace dash
