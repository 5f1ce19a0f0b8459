#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace dash {

/// Writes a recording (see Recording.h) as the run goes: the header, then for every frame its `T frame DT`
/// line followed by the inputs that act in it, flushed frame by frame so that a killed window keeps them.
class ScriptRecorder {
public:
    /// A recorder writing to `path`; nullptr and `error` when the file cannot be made.
    static std::unique_ptr<ScriptRecorder> open(const std::string& path, std::string& error);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    /// The lines that shape the run: format, seed, start scene (empty: the opening one), the store as it is.
    void header(std::uint32_t seed, std::string_view scene, const std::vector<SqliteStore::Entry>& store);
    /// A host's input for the next frame (`tilt 0.4`, `click PlayButton`), written after that frame's line.
    void input(std::string_view verb, const std::vector<std::string>& args);
    /// A frame of `dt` that ends at unscaled time `end`, with the host inputs given since the last one.
    void frame(double end, float dt);
    /// A scripted line that acted in the frame just written.
    void scripted(double end, std::string_view verb, const std::vector<std::string>& args);
    /// The run is over at unscaled time `end`: writes `end` and the host inputs that came after the last
    /// frame (a quit).
    void close(double end);
    /// Empty while every line was written; else why the recording is incomplete.
    const std::string& failure() const { return failure_; }

private:
    ScriptRecorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void write(const std::string& line);

    std::FILE* file_;
    std::string path_;
    std::vector<std::string> pending_;
    std::string failure_;
};

}  // namespace dash
