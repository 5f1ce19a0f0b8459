#pragma once

#include <string>
#include <string_view>

namespace dash {

/// The four operations behaviours use to remember values between scenes and launches.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The integer stored under key, or fallback when the key is absent or holds a string.
    virtual int readInt(std::string_view key, int fallback) = 0;
    /// Stores value under key; it is on disk when the call returns.
    virtual void writeInt(std::string_view key, int value) = 0;
    /// The string stored under key, or fallback when the key is absent or holds an integer.
    virtual std::string readString(std::string_view key, std::string_view fallback) = 0;
    /// Stores value under key; it is on disk when the call returns.
    virtual void writeString(std::string_view key, std::string_view value) = 0;
};

}  // namespace dash
