/*
 * Writes a run to a file as script lines that Recording::read can take back. The header comes
 * first, then for each frame its own line, the host inputs held in pending_, and any scripted
 * lines, with close adding the end line. Write errors don't interrupt the run: the first one is
 * kept in failure_ and stops further output.
 */
#include "hosts/common/ScriptRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/NumberText.h"
#include "hosts/common/Recording.h"

namespace dash {

namespace {

std::string lineOf(std::string_view verb, const std::vector<std::string>& args) {
    std::string text(verb);
    for (const std::string& arg : args)
        text += " " + arg;
    return text;
}

}  // namespace

std::unique_ptr<ScriptRecorder> ScriptRecorder::open(const std::string& path, std::string& error) {
    // An existing file at this path is emptied; binary mode keeps newlines as a single byte on
    // every platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": cannot write the recording (" + std::strerror(errno) + ")";
        return nullptr;
    }
    return std::unique_ptr<ScriptRecorder>(new ScriptRecorder(file, path));
}

ScriptRecorder::~ScriptRecorder() {
    if (file_) std::fclose(file_);
}

void ScriptRecorder::header(std::uint32_t seed, std::string_view scene,
                            const std::vector<SqliteStore::Entry>& store) {
    write("# a run in the window; replay it with `dashfield play --headless --input FILE`");
    write("0 format " + std::to_string(Recording::kFormat));
    write("0 seed " + std::to_string(seed));
    if (!scene.empty()) write("0 scene " + std::string(scene));
    for (const SqliteStore::Entry& entry : store)
        write("0 store " + entry.key + " " + storedValueWord(entry));
    if (file_) std::fflush(file_);
}

// Held back because the frame's end time, which stamps the line, is not known yet.
void ScriptRecorder::input(std::string_view verb, const std::vector<std::string>& args) {
    pending_.push_back(lineOf(verb, args));
}

void ScriptRecorder::frame(double end, float dt) {
    // read compares this time exactly with its own sum, so the digits written must parse back to
    // the same double.
    const std::string at = numberText(end) + " ";
    write(at + "frame " + numberText(dt));
    for (const std::string& line : pending_)
        write(at + line);
    pending_.clear();
    // Output is buffered, so an error such as a full disk may only show up at the flush.
    if (file_ && std::fflush(file_) != 0 && failure_.empty())
        failure_ = path_ + ": the recording could not be written (" + std::strerror(errno) + ")";
}

void ScriptRecorder::close(double end) {
    const std::string at = numberText(end) + " ";
    write(at + "end");
    for (const std::string& line : pending_)
        write(at + line);
    pending_.clear();
    if (file_ && std::fflush(file_) != 0 && failure_.empty())
        failure_ = path_ + ": the recording could not be written (" + std::strerror(errno) + ")";
}

// Written at once, not queued, so it must follow the frame call with the same end; earlier, it
// would land in the previous frame.
void ScriptRecorder::scripted(double end, std::string_view verb, const std::vector<std::string>& args) {
    write(numberText(end) + " " + lineOf(verb, args));
}

void ScriptRecorder::write(const std::string& line) {
    // After a failure nothing more is written, so later lines can't follow a gap.
    if (!file_ || !failure_.empty()) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF)
        failure_ = path_ + ": the recording could not be written (" + std::strerror(errno) + ")";
}

}  // namespace dash
