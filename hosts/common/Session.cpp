#include "hosts/common/Session.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "engine/core/QuotedText.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/store/DataDir.h"
#include "engine/store/StoreLock.h"
#include "engine/ui/TouchControls.h"
#include "game/common/SavedKeys.h"
#include "hosts/common/ContentDir.h"
#include "hosts/common/ScriptRecorder.h"
#include "hosts/common/TraceWriter.h"

namespace dash {

namespace {

// Script lines due within this much of a frame's end still land in that frame: frame times are
// floats, and 0.7f is a hair under 0.7.
constexpr double kScriptSlack = 1e-6;

// Scene loads are the calm moments at which the store may fold its log back into the file.
class CalmAtSceneLoad final : public WorldSystem {
public:
    explicit CalmAtSceneLoad(SqliteStore& store) : store_(store) {}
    SystemPhase phase() const override { return SystemPhase::Host; }
    void sceneLoaded(World& /*world*/) override { store_.calmMoment(); }

private:
    SqliteStore& store_;
};

std::string sceneNames(const SceneList& scenes) {
    std::string names;
    for (int i = 0; i < scenes.size(); ++i)
        names += (i == 0 ? "" : ", ") + scenes.at(i).name;
    return names;
}

TraceValue storedValue(std::string_view text, bool isInt) {
    if (isInt) {
        std::int64_t number = 0;
        auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (problem == std::errc{} && end == text.data() + text.size()) return number;
    }
    return std::string(text);
}

}  // namespace

std::unique_ptr<Session> Session::open(const SessionOptions& options, std::string& error) {
    std::shared_ptr<const Content> content = options.content;
    if (!content && !options.scenes) {
        content = loadContent(options.contentDir.empty() ? defaultContentDir() : options.contentDir, error);
        if (!content) return nullptr;
    }
    std::shared_ptr<const SceneList> scenes = options.scenes ? options.scenes : sceneListOf(content);
    if (scenes->size() == 0) {
        error = "the scene list is empty: there is nothing to play";
        return nullptr;
    }
    if (!options.scene.empty() && scenes->indexOf(options.scene) < 0) {
        error = "unknown scene " + quotedText(options.scene) + "; scenes: " + sceneNames(*scenes);
        return nullptr;
    }

    std::unique_ptr<Session> session(new Session());
    // Before anything opens the store: a second game on it would undo the first one's saves.
    const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    StoreLock::Outcome locked;
    session->lock_ = StoreLock::take(settingsFile(dataDir), locked, error);
    if (!session->lock_) return nullptr;

    session->world_ = std::make_unique<World>();
    World& world = *session->world_;
    session->trace_ = TraceWriter::open(world, options.tracePath, error);
    if (!session->trace_) return nullptr;

    std::string report;
    session->store_ = SqliteStore::open(settingsFile(dataDir), &report, saved::keyKinds());
    if (!session->store_) {
        error = report;
        return nullptr;
    }
    // A damaged store was kept aside, or values the game cannot read were set aside, and the game goes on
    // with defaults: say so, one line each, but play.
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        std::cerr << "dashfield: " << report.substr(at, end - at) << '\n';
        at = end + 1;
    }

    TraceWriter* trace = session->trace_.get();
    session->store_->setWriteObserver([trace](std::string_view key, std::string_view valueText, bool isInt) {
        trace->event("store.write", {{"key", std::string(key)}, {"value", storedValue(valueText, isInt)}});
    });
    // Told once when saving starts failing, not at every write; the values are kept and retried.
    session->store_->setHealthObserver([trace, self = session.get()](std::string_view why) {
        if (why.empty()) {
            self->saveNotice_.clear();
            trace->event("store.saved", {});
            return;
        }
        self->saveNotice_ = "Progress is not being saved (" + std::string(why) + "); the game keeps trying";
        trace->event("store.unsaved", {{"why", std::string(why)}});
        std::cerr << "dashfield: progress is not being saved (" << why << "); kept and tried again\n";
    });
    world.random().seed(options.seed);
    world.setStore(session->store_.get());
    world.setEventSink(trace);
    world.addSystem(std::make_unique<CalmAtSceneLoad>(*session->store_));
    // Fingers reach the HUD's controls in the world, so that a replay routes them as the window did.
    world.service<TouchControls>();
    setScenes(world, scenes);
    if (content) useLooksOf(world, content);
    session->content_ = std::move(content);
    // The opening scene first, as a player reaches any scene: what persists from it (the music) must exist.
    loadScene(world, scenes->opening());
    if (options.scene != scenes->at(scenes->opening()).name) session->startScene_ = options.scene;
    return session;
}

const AssetManifest& Session::assets() const {
    static const AssetManifest kNone;
    return content_ ? content_->assets() : kNone;
}

Session::~Session() {
    if (store_) {
        if (!finished_) store_->retryNow();
        store_->setWriteObserver({});
        store_->setHealthObserver({});
    }
    // The world goes first: its objects may still touch the store and the trace on the way out.
    world_.reset();
}

void Session::noteHostInput(std::string_view verb, const std::vector<std::string>& args) {
    if (recorder_) recorder_->input(verb, args);
}

void Session::frame(float dt) {
    const double end = world_->unscaledTime() + static_cast<double>(dt);
    if (recorder_) recorder_->frame(end, dt);
    // Everything the frame writes is one transaction (a purchase's key, its charge and the chosen skin;
    // an ad counter's two writes), acknowledged in the trace once it has committed. The commit also
    // tries again what the disk refused earlier, about once a second.
    store_->startBatch();
    script_.applyDue(*world_, end + kScriptSlack, [this, end](const InputLine& line) {
        if (recorder_) recorder_->scripted(end, line.verb, line.args);
    });
    world_->runFrame(dt);
    store_->commitBatch();
    if (!startScene_.empty()) {
        loadScene(*world_, startScene_);
        startScene_.clear();
    }
}

void Session::finish() {
    if (finished_) return;
    finished_ = true;
    store_->retryNow();
    const SqliteStore::SaveHealth health = store_->health();
    trace_->summary({{"savesFailed", static_cast<std::int64_t>(health.failed)},
                     {"savesRecovered", static_cast<std::int64_t>(health.recovered)},
                     {"unsaved", static_cast<std::int64_t>(health.unsaved.size())}});
}

std::string Session::unsavedReport() const {
    const SqliteStore::SaveHealth health = store_->health();
    if (health.unsaved.empty()) return {};
    std::string keys;
    for (const std::string& key : health.unsaved)
        keys += (keys.empty() ? "" : ", ") + key;
    const bool one = health.unsaved.size() == 1;
    return std::string(one ? "the latest value of " : "the latest values of ") + keys +
           (one ? " was" : " were") + " not saved (" + health.why + ")";
}

const std::map<std::string, std::int64_t, std::less<>>& Session::eventCounts() const {
    return trace_->counts();
}

const std::string& Session::traceFailure() const {
    return trace_->failure();
}

}  // namespace dash
