#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "hosts/common/InputScript.h"

namespace dash {

/// A player's run in the window as an input script that replays it exactly: the seed, the start scene,
/// the store as it was, every frame time the window had (`T frame DT`, T the frame's end) followed by the
/// inputs that act in that frame, and `T end` when the window closed. Its first line is `0 format N`.
struct Recording {
    /// The format this build writes and replays.
    static constexpr int kFormat = 1;

    std::uint32_t seed = 1;
    /// Empty: the opening scene.
    std::string scene;
    /// The settings store when the run began.
    std::vector<SqliteStore::Entry> store;
    /// One frame of the run: its length in real seconds and the inputs that act in it, in order.
    struct Frame {
        float seconds = 0.f;
        std::vector<InputLine> inputs;
    };
    std::vector<Frame> frames;
    /// What the player did after the last frame, before the window closed (a quit).
    std::vector<InputLine> afterLastFrame;

    /// "NAME:LINE: recorded in input format N, ..." when the file's first line says it is a recording in
    /// another format: said before its lines are read, since an old recording may use words this build
    /// no longer knows.
    static std::optional<std::string> formatProblem(std::string_view text, std::string_view fileName);
    /// True for a script that says it is a recording (it has a `format` line).
    static bool describes(const InputScript& script);
    /// The recording a script holds; nullopt and "NAME:LINE: reason" when it cannot be replayed.
    static std::optional<Recording> read(const InputScript& script, std::string_view fileName,
                                         std::string& error);
    /// Empties the store in `dataDir` and fills it as the recording found it; false and `error` when the
    /// store cannot be opened.
    bool restoreStore(const std::filesystem::path& dataDir, std::string& error) const;
    /// Applies input lines to the world as a script would.
    static void apply(World& world, const std::vector<InputLine>& inputs);
};

/// A stored value as one word of a script line: an integer as it is, a string as JSON with spaces and `#`
/// escaped.
std::string storedValueWord(const SqliteStore::Entry& entry);

}  // namespace dash
