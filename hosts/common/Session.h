#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/SqliteStore.h"
#include "hosts/common/InputScript.h"

namespace dash {

struct AssetManifest;
class Content;
class SceneList;
class ScriptRecorder;
class StoreLock;
class TraceWriter;

/// The exit code of a game that played to its end but could not save the latest values of some keys.
inline constexpr int kExitUnsaved = 3;

/// How a host says what the player did, as a script line (`tilt 0.4`, `tap PlayButton`), for a recording.
using HostInputNote = std::function<void(std::string_view verb, const std::vector<std::string>& args)>;

/// What a session starts with.
struct SessionOptions {
    /// Empty: the opening scene the scene list names.
    std::string scene;
    std::uint32_t seed = 1;
    /// Empty: defaultDataDir().
    std::filesystem::path dataDir;
    /// Where content/ is; empty: defaultContentDir().
    std::filesystem::path contentDir;
    /// Empty: no trace; "-": standard output; else a file.
    std::string tracePath;
    /// Content already read (tests that play many games read it once); when set, contentDir is not read.
    std::shared_ptr<const Content> content;
    /// Scenes built in code (tests, benchmarks), played in place of the content's; when set without
    /// `content`, contentDir is not read and no material or clip is known.
    std::shared_ptr<const SceneList> scenes;
};

/// A running game: the world, its store, its scenes, its trace and scripted input. Both hosts use it.
class Session {
public:
    /// A session ready for its first frame; nullptr and a one-line `error` when it cannot start.
    static std::unique_ptr<Session> open(const SessionOptions& options, std::string& error);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    World& world() { return *world_; }
    /// What each sound and picture of the content is; nothing is declared without content.
    const AssetManifest& assets() const;
    SqliteStore& store() { return *store_; }
    /// Replaces the scripted input; its times count from the session's start.
    void setScript(InputScript script) { script_ = std::move(script); }
    /// Writes the frame and every input that acts in it to `recorder` (null: stops); it must outlive the
    /// session's frames.
    void setRecorder(ScriptRecorder* recorder) { recorder_ = recorder; }
    /// A host's input, applied to the world by the host for the next frame: recorded with that frame.
    void noteHostInput(std::string_view verb, const std::vector<std::string>& args);
    /// noteHostInput as a function to hand to the parts of a host that take input.
    HostInputNote hostInputNote() {
        return [this](std::string_view verb, const std::vector<std::string>& args) {
            noteHostInput(verb, args);
        };
    }
    /// Applies script lines due by the end of this frame, then runs one frame of dt seconds.
    void frame(float dt);
    bool quitRequested() const { return world_->quitRequested(); }
    /// Tries the unsaved values once more, then writes the closing summary event (with the save
    /// counts) and flushes; only the first call does anything.
    void finish();
    /// What the player must be told on screen while values are not being saved; empty while all is saved.
    const std::string& saveNotice() const { return saveNotice_; }
    /// After finish: one line naming the values that were never saved, and why; empty when none.
    std::string unsavedReport() const;
    /// How many events of each kind have happened so far.
    const std::map<std::string, std::int64_t, std::less<>>& eventCounts() const;
    /// Empty while the trace is whole; else why it is not.
    const std::string& traceFailure() const;

private:
    Session() = default;

    // Destroyed in reverse: the world first (it refers to the store and the trace), then the store
    // (its observer writes to the trace), then the trace, and the store's ownership last of all.
    std::shared_ptr<const Content> content_;
    std::unique_ptr<StoreLock> lock_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<World> world_;
    InputScript script_;
    ScriptRecorder* recorder_ = nullptr;
    std::string startScene_;
    std::string saveNotice_;
    bool finished_ = false;
};

}  // namespace dash
