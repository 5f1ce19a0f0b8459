#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dash {

class World;

/// One line of an input script: at `time` seconds of unscaled time, `verb` with `args`.
struct InputLine {
    double time = 0;
    std::string verb;
    std::vector<std::string> args;
    int lineNumber = 0;
};

/// Timed player input read from a file of lines `T VERB ARGS...` (`1.5 tilt 0.4`, `3 click PlayButton`);
/// `#` starts a comment. Times count unscaled seconds from the start and never go back.
class InputScript {
public:
    /// The longest script or recording read, in bytes and in lines: over four hours of frames at 120 a
    /// second.
    static constexpr std::uintmax_t kMostBytes = 100'000'000;
    static constexpr int kMostLines = 2'000'000;

    InputScript() = default;
    /// Reads a script; on a malformed line, or more than kMostLines, nullopt and `error` = "NAME:LINE:
    /// reason".
    static std::optional<InputScript> parse(std::string_view text, std::string_view fileName,
                                            std::string& error);
    /// Reads a script file; a file that cannot be read is an error too.
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);
    /// The text of a script file; nullopt and why in `error` when it is not a regular file, is longer than
    /// kMostBytes or cannot be read. Never waits for a writer.
    static std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error);

    const std::vector<InputLine>& lines() const { return lines_; }
    /// Applies, in order, every line not applied yet whose time is at most `time`; `applied` hears each.
    void applyDue(World& world, double time, const std::function<void(const InputLine&)>& applied = {});
    /// Takes the lines not applied yet that `which` picks out of the script, in order (a window plays
    /// fingers through its own event queue).
    std::vector<InputLine> takeOut(const std::function<bool(const InputLine&)>& which);
    /// True once every line has been applied.
    bool done() const { return next_ >= lines_.size(); }

private:
    std::vector<InputLine> lines_;
    std::size_t next_ = 0;
};

}  // namespace dash
