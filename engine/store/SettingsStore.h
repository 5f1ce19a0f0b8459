#pragma once

#include <map>
#include <string>
#include <string_view>

namespace dash {

/// The two kinds of value a key holds.
enum class ValueKind { Int, String };

/// The kind each of a game's keys is read as; a stored value of the other kind is one the game
/// cannot use.
using KeyKinds = std::map<std::string, ValueKind, std::less<>>;

/// What became of a write.
struct SaveResult {
    /// True once the value is on disk; false while it is only kept in memory, to be tried again (or to
    /// be committed with the rest of the game's step, why then empty).
    bool saved = true;
    /// Why it is not on disk yet, in the store's words; empty when saved.
    std::string why;
};

/// The four operations behaviours use to remember values between scenes and launches.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The integer stored under key, or fallback when the key is absent or its value is not one.
    virtual int readInt(std::string_view key, int fallback) = 0;
    /// Stores value under key; saved when the call returns, or kept and tried again (the result says).
    virtual SaveResult writeInt(std::string_view key, int value) = 0;
    /// The string stored under key, or fallback when the key is absent or its value is not one.
    virtual std::string readString(std::string_view key, std::string_view fallback) = 0;
    /// Stores value under key; saved when the call returns, or kept and tried again (the result says).
    virtual SaveResult writeString(std::string_view key, std::string_view value) = 0;
    /// The app may be stopped without a word (it left the screen, memory is short): every value kept
    /// for a retry is tried now. A store that never keeps one has nothing to do.
    virtual void saveNow() {}
};

}  // namespace dash
