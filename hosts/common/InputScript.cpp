/*
 * Reads a timed input script, checks all of it up front, and plays it into a World as time passes.
 * load joins readFile and parse; parse runs each verb's check, and applyDue later runs the same
 * verb's apply, both finding it by name in InputVerbs. next_ splits lines_ into those applied and
 * those still to come: applyDue moves it forward, and takeOut removes lines only from behind it.
 */
#include "hosts/common/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/NumberText.h"
#include "engine/core/QuotedText.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

// Runs of blanks give no empty words, and `\r` counts as a blank so that a file with CRLF line
// ends does not leave one stuck to the last word.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t stop = line.find_first_of(" \t\r", start);
        result.emplace_back(line.substr(start, stop == std::string_view::npos ? stop : stop - start));
        at = stop == std::string_view::npos ? line.size() : stop;
    }
    return result;
}

std::string verbList() {
    std::string list;
    for (const std::string& name : InputVerbs::names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

// Stops at the first bad line and drops what was read so far, so a caller gets a whole script or
// none. Text without any input line gives an empty script, not an error.
std::optional<InputScript> InputScript::parse(std::string_view text, std::string_view fileName,
                                              std::string& error) {
    InputScript script;
    int lineNumber = 0;
    double previous = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        std::string_view line =
            text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        // Counted before comments and blank lines are dropped, so these use up the limit too and
        // the number matches the line in the file.
        if (++lineNumber > kMostLines) {
            error = std::string(fileName) + ": the input script has more than " + std::to_string(kMostLines) +
                    " lines";
            return std::nullopt;
        }
        // A `#` cuts the line wherever it stands, even inside a word: `click Level#2` names the
        // object `Level`.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string> parts = words(line);
        if (parts.empty()) continue;

        const auto refuse = [&](const std::string& reason) {
            error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason;
            return std::nullopt;
        };
        const std::optional<double> time = parseNumber(parts[0]);
        if (!time)
            return refuse(quotedText(parts[0]) + " is not a time in seconds (lines read `T VERB ...`)");
        if (*time < 0) return refuse("time " + parts[0] + " is before the start");
        // Equal times pass and keep their order in the file. applyDue depends on this rising
        // order, since it stops at the first line that is not due.
        if (*time < previous)
            return refuse("time " + parts[0] + " comes before the previous line's " + numberText(previous) +
                          " (times never go back)");
        if (parts.size() < 2) return refuse("nothing to do at " + parts[0] + " (" + verbList() + ")");
        const InputVerb* verb = InputVerbs::find(parts[1]);
        if (verb == nullptr) return refuse(quotedText(parts[1]) + " is not an input (" + verbList() + ")");
        std::vector<std::string> args(parts.begin() + 2, parts.end());
        if (verb->check) {
            if (std::optional<std::string> problem = verb->check(args)) return refuse(*problem);
        }
        previous = *time;
        // The line keeps the verb's name, not the pointer from find, which a later InputVerbs::add
        // could leave dangling.
        script.lines_.push_back({*time, parts[1], std::move(args), lineNumber});
    }
    return script;
}

std::optional<std::string> InputScript::readFile(const std::filesystem::path& file, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = file.string() + ": cannot read the input script (" + why + ")";
        return std::nullopt;
    };
    // Not blocking, so that a pipe nobody writes to is refused instead of waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno == ENOENT ? "no such file" : std::strerror(errno));
    struct stat info {};
    // Each failure from here on fills `why` instead of returning, so that the one close below is
    // always reached. The text of errno is copied before close can change it.
    std::string why;
    std::string text;
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read.
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        why = "it is a directory";
    } else if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMostBytes) {
        why = "it is longer than " + std::to_string(kMostBytes) + " bytes";
    } else {
        text.reserve(static_cast<std::size_t>(info.st_size));
        char chunk[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            // A read broken off by a signal is tried again; zero bytes mean the end of the file
            // and leave `why` empty.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) why = std::strerror(errno);
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
            // A file that grows while it is read is held to the same limit.
            if (text.size() > kMostBytes) {
                why = "it is longer than " + std::to_string(kMostBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!why.empty()) return refuse(why);
    return text;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = readFile(file, error);
    if (!text) return std::nullopt;
    return parse(*text, file.string(), error);
}

// With lines at 1, 1.5 and 2 seconds, a call at 1.5 applies the first two, so a long frame catches
// up on everything it passed. `line` refers into lines_, so a verb must not reach takeOut, which
// replaces that vector.
void InputScript::applyDue(World& world, double time, const std::function<void(const InputLine&)>& applied) {
    while (next_ < lines_.size() && lines_[next_].time <= time) {
        const InputLine& line = lines_[next_++];
        if (const InputVerb* verb = InputVerbs::find(line.verb); verb != nullptr && verb->apply)
            verb->apply(world, line.args);
        if (applied) applied(line);
    }
}

}  // namespace dash

namespace dash {

std::vector<InputLine> InputScript::takeOut(const std::function<bool(const InputLine&)>& which) {
    std::vector<InputLine> taken;
    std::vector<InputLine> kept(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(next_));
    for (std::size_t i = next_; i < lines_.size(); ++i)
        (which(lines_[i]) ? taken : kept).push_back(std::move(lines_[i]));
    lines_ = std::move(kept);
    return taken;
}

}  // namespace dash
