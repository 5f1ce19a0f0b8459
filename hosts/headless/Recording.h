#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "hosts/headless/InputScript.h"

namespace dash {

/// A player's run in the window as an input script that replays it exactly: the seed, the start scene,
/// the store as it was, every frame time the window had (`T frame DT`, T the frame's end) and every input
/// at the end of the frame it acted in. Its first line is `0 format N`.
struct Recording {
    /// The format this build writes and replays.
    static constexpr int kFormat = 1;

    std::uint32_t seed = 1;
    /// Empty: the opening scene.
    std::string scene;
    /// The settings store when the run began.
    std::vector<SqliteStore::Entry> store;
    /// Every frame's length in real seconds, in order.
    std::vector<float> frameTimes;

    /// "NAME:LINE: recorded in input format N, ..." when the file's first line says it is a recording in
    /// another format: said before its lines are read, since an old recording may use words this build
    /// no longer knows.
    static std::optional<std::string> formatProblem(const std::filesystem::path& file);
    /// True for a script that says it is a recording (it has a `format` line).
    static bool describes(const InputScript& script);
    /// The recording a script holds; nullopt and "NAME:LINE: reason" when it cannot be replayed.
    static std::optional<Recording> read(const InputScript& script, std::string_view fileName,
                                         std::string& error);
    /// Empties the store in `dataDir` and fills it as the recording found it; false and `error` when the
    /// store cannot be opened.
    bool restoreStore(const std::filesystem::path& dataDir, std::string& error) const;
};

/// A stored value as one word of a script line: an integer as it is, a string as JSON with spaces and `#`
/// escaped.
std::string storedValueWord(const SqliteStore::Entry& entry);

}  // namespace dash
