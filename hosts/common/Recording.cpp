/*
 * Reads an input script back as a replayable run, and registers the checks for the verbs that make
 * up its header and frames. formatProblem works on the raw text, before parsing; read then takes
 * the parsed lines and builds the header values, the frames with their inputs, and the inputs
 * after the end. restoreStore and apply put the result to use, on the settings file and on the
 * world. storedValueWord and storeEntry are two halves of one encoding and must change together.
 */
#include "hosts/common/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/NumberText.h"
#include "engine/store/DataDir.h"
#include "hosts/common/InputVerbs.h"
#include "hosts/common/TraceWriter.h"

namespace dash {

namespace {

constexpr std::string_view kFormatVerb = "format";

// The whole text must be the number: "12x", "+5", an empty word and a value beyond 64 bits all
// give nullopt, while "-5" passes.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<SqliteStore::Entry> storeEntry(const std::vector<std::string>& args) {
    if (args.size() != 2) return std::nullopt;
    SqliteStore::Entry entry{args[0], true, args[1]};
    if (const std::optional<std::int64_t> number = wholeNumber(args[1])) {
        // An integer outside 32 bits is refused here rather than tried as JSON, so restoreStore
        // can cast to int without losing digits.
        if (*number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
        return entry;
    }
    // Exceptions are switched off, so malformed JSON comes back as a discarded value, which
    // is_string then rejects. The quotes decide the type: 12 is an integer, "12" in quotes is a
    // string.
    const nlohmann::json value = nlohmann::json::parse(args[1], nullptr, false);
    if (!value.is_string()) return std::nullopt;
    entry.isInt = false;
    entry.valueText = value.get<std::string>();
    return entry;
}

std::optional<std::string> checkFormat(const std::vector<std::string>& args) {
    if (args.size() != 1 || !wholeNumber(args[0])) return "format expects the number of the script's format";
    return std::nullopt;
}

std::optional<std::string> checkSeed(const std::vector<std::string>& args) {
    const std::optional<std::int64_t> seed = args.size() == 1 ? wholeNumber(args[0]) : std::nullopt;
    if (!seed || *seed < 0 || *seed > UINT32_MAX) return "seed expects a whole number from 0 to 4294967295";
    return std::nullopt;
}

std::optional<std::string> checkScene(const std::vector<std::string>& args) {
    if (args.empty()) return "scene expects a scene name";
    return std::nullopt;
}

std::optional<std::string> checkStore(const std::vector<std::string>& args) {
    if (!storeEntry(args)) return "store expects a key and a value (an integer or a JSON string)";
    return std::nullopt;
}

std::optional<std::string> checkEnd(const std::vector<std::string>& args) {
    if (!args.empty()) return "end takes nothing more";
    return std::nullopt;
}

std::optional<std::string> checkFrame(const std::vector<std::string>& args) {
    const std::optional<double> seconds = args.size() == 1 ? parseNumber(args[0]) : std::nullopt;
    if (!seconds || *seconds < 0 || *seconds > 1) return "frame expects its length in seconds, 0 to 1";
    return std::nullopt;
}

// The header and the frame lines shape the run rather than act in it.
void shapesTheRun(World& /*world*/, const std::vector<std::string>& /*args*/) {}

// Registered during static initialization, through a comma expression that ends in true. read
// dereferences the parsed arguments without testing them, so it relies on these checks having
// accepted each line first.
const bool kRecordingVerbs =
    (InputVerbs::add(std::string(kFormatVerb), {checkFormat, shapesTheRun}),
     InputVerbs::add("seed", {checkSeed, shapesTheRun}), InputVerbs::add("scene", {checkScene, shapesTheRun}),
     InputVerbs::add("store", {checkStore, shapesTheRun}),
     InputVerbs::add("frame", {checkFrame, shapesTheRun}), InputVerbs::add("end", {checkEnd, shapesTheRun}),
     true);

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string otherFormat(std::string_view fileName, int lineNumber, std::int64_t format) {
    return std::string(fileName) + ":" + std::to_string(lineNumber) + ": recorded in input format " +
           std::to_string(format) + ", and this dashfield replays format " +
           std::to_string(Recording::kFormat) + " only: record the run again";
}

}  // namespace

std::optional<std::string> Recording::formatProblem(std::string_view text, std::string_view fileName) {
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the text's size; at then steps past the size and
        // the loop stops.
        const std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::istringstream words{std::string(line)};
        std::string time, verb, number, extra;
        if (!(words >> time)) continue;
        // Only a well-formed format line speaks for the file; anything else is for the parser to judge.
        if (!(words >> verb >> number) || verb != kFormatVerb || (words >> extra)) return std::nullopt;
        const std::optional<std::int64_t> format = wholeNumber(number);
        if (!format || *format == kFormat) return std::nullopt;
        return otherFormat(fileName, lineNumber, *format);
    }
    return std::nullopt;
}

bool Recording::describes(const InputScript& script) {
    for (const InputLine& line : script.lines())
        if (line.verb == kFormatVerb) return true;
    return false;
}

std::optional<Recording> Recording::read(const InputScript& script, std::string_view fileName,
                                         std::string& error) {
    const auto refuse = [&](const InputLine& line, const std::string& reason) {
        error = std::string(fileName) + ":" + std::to_string(line.lineNumber) + ": " + reason;
        return std::nullopt;
    };
    const std::vector<InputLine>& lines = script.lines();
    if (lines.empty() || lines.front().verb != kFormatVerb) {
        // A format line further down means a misplaced header, which gets its own message; a
        // script without one is simply not a recording.
        for (const InputLine& line : lines)
            if (line.verb == kFormatVerb) return refuse(line, "the format line must come first");
        error = std::string(fileName) + ": not a recording (it has no `0 format N` line)";
        return std::nullopt;
    }
    if (const std::int64_t format = *wholeNumber(lines.front().args[0]); format != kFormat) {
        error = otherFormat(fileName, lines.front().lineNumber, format);
        return std::nullopt;
    }

    Recording recording;
    double end = 0;
    bool inHeader = true;
    bool closed = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const InputLine& line = lines[i];
        const bool header = line.verb == "seed" || line.verb == "scene" || line.verb == "store";
        if (header && !inHeader)
            return refuse(line, line.verb + " belongs to the header, before the first frame");
        // The loop starts after the first line, so a format line met here is always a repeat.
        if (line.verb == kFormatVerb) return refuse(line, "a second format line");
        if (line.verb == "seed") recording.seed = static_cast<std::uint32_t>(*wholeNumber(line.args[0]));
        if (line.verb == "scene") recording.scene = joined(line.args);
        if (line.verb == "store") recording.store.push_back(*storeEntry(line.args));
        if (header) continue;
        // The first line that is not seed, scene or store closes the header for good, whichever
        // verb it is.
        inHeader = false;
        if (closed && (line.verb == "frame" || line.verb == "end"))
            return refuse(line, line.verb + " after the end of the run");
        if (line.verb == "frame") {
            // Lengths are narrowed to float before being summed as double, because the run was
            // timed that way: 0.1 adds about 0.1000000015, not 0.1. Summing the parsed doubles
            // instead would make the exact comparison below fail on good recordings. Frames of 0.5
            // and 0.25 must be stamped 0.5 and 0.75; if the first line were lost, the second would
            // be refused, as 0.75 is not 0.25.
            const float seconds = static_cast<float>(*parseNumber(line.args[0]));
            end += static_cast<double>(seconds);
            // Frame ends are the sums the world itself makes, so they agree to the last bit.
            if (line.time != end)
                return refuse(line, "the frame ends at " + numberText(line.time) +
                                        ", but the frames before it add up to " + numberText(end) +
                                        " (the recording is damaged)");
            recording.frames.push_back({seconds, {}});
        } else if (line.verb == "end") {
            closed = true;
        } else if (recording.frames.empty()) {
            // Tested before the time, since an input is stored in frames.back(), which needs at
            // least one frame.
            return refuse(line, "input before the first frame");
        } else if (line.time > end) {
            return refuse(line, "input at " + numberText(line.time) +
                                    " comes after the end of its frame at " + numberText(end) +
                                    " (the recording is damaged)");
        } else {
            (closed ? recording.afterLastFrame : recording.frames.back().inputs).push_back(line);
        }
    }
    if (recording.frames.empty()) {
        error = std::string(fileName) + ": the recording holds no frames";
        return std::nullopt;
    }
    return recording;
}

void Recording::apply(World& world, const std::vector<InputLine>& inputs) {
    for (const InputLine& line : inputs)
        if (const InputVerb* verb = InputVerbs::find(line.verb); verb != nullptr && verb->apply)
            verb->apply(world, line.args);
}

bool Recording::restoreStore(const std::filesystem::path& dataDir, std::string& error) const {
    std::string report;
    std::unique_ptr<SqliteStore> target = SqliteStore::open(settingsFile(dataDir), &report);
    if (!target) {
        error = report;
        return false;
    }
    // Emptied first, so that keys missing from the recording don't survive into the replay. This
    // discards whatever the store in dataDir held.
    target->reset();
    for (const SqliteStore::Entry& entry : store) {
        if (entry.isInt)
            target->writeInt(entry.key, static_cast<int>(*wholeNumber(entry.valueText)));
        else
            target->writeString(entry.key, entry.valueText);
    }
    return true;
}

std::string storedValueWord(const SqliteStore::Entry& entry) {
    if (entry.isInt) return entry.valueText;
    std::string word;
    for (const char c : jsonString(entry.valueText)) {
        if (c == ' ')
            word += "\\u0020";
        else if (c == '#')
            word += "\\u0023";
        else
            word += c;
    }
    return word;
}

}  // namespace dash
