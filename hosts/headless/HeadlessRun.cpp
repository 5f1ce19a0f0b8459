#include "hosts/headless/HeadlessRun.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <system_error>

#include "game/runner/Bot.h"
#include "hosts/common/Recording.h"

namespace dash {

namespace {

// A store of the run's own, made fresh and removed at the end: a bot or a script must never spend
// the player's coins, and a seed replays the same run only from the same (empty) store.
class ScratchDataDir {
public:
    bool make(std::string& error) {
        std::error_code code;
        std::string pattern = (std::filesystem::temp_directory_path(code) / "dashfield-run-XXXXXX").string();
        if (code || mkdtemp(pattern.data()) == nullptr) {
            error =
                "cannot make a data directory for the run under the temporary directory; give one "
                "with --data-dir";
            return false;
        }
        path_ = pattern;
        return true;
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

long long framesFor(double seconds, float dt) {
    if (!(seconds > 0) || !(dt > 0)) return 0;
    // The slack keeps 1.0 s at dt 0.1 at ten frames despite 0.1f being a hair over 0.1.
    const double frames = std::ceil(seconds / static_cast<double>(dt) - 1e-6);
    // The command line keeps runs far below this; the cast must never see more.
    constexpr double kMostFrames = 1e15;
    return static_cast<long long>(std::min(frames, kMostFrames));
}

int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        const std::optional<std::string> text = InputScript::readFile(options.inputFile, error);
        if (!text) {
            err << "dashfield: " << error << '\n';
            return 2;
        }
        if (const std::optional<std::string> problem =
                Recording::formatProblem(*text, options.inputFile.string())) {
            err << "dashfield: " << *problem << '\n';
            return 2;
        }
        script = InputScript::parse(*text, options.inputFile.string(), error);
        if (!script) {
            err << "dashfield: " << error << '\n';
            return 2;
        }
    }
    std::optional<Recording> recording;
    if (script && Recording::describes(*script)) {
        recording = Recording::read(*script, options.inputFile.string(), error);
        if (!recording) {
            err << "dashfield: " << error << '\n';
            return 2;
        }
        if (!options.shapingOption.empty()) {
            err << "dashfield: " << options.inputFile.string()
                << " is a recording: it brings its own seed, start scene, store and frame times, so "
                << options.shapingOption << " cannot go with it\n";
            return 2;
        }
    }
    SessionOptions sessionOptions = options.session;
    ScratchDataDir scratch;
    if (sessionOptions.dataDir.empty()) {
        if (!scratch.make(error)) {
            err << "dashfield: " << error << '\n';
            return 1;
        }
        sessionOptions.dataDir = scratch.path();
    }
    if (recording) {
        sessionOptions.seed = recording->seed;
        sessionOptions.scene = recording->scene;
        if (!recording->restoreStore(sessionOptions.dataDir, error)) {
            err << "dashfield: " << error << '\n';
            return 1;
        }
    }
    std::unique_ptr<Session> session = Session::open(sessionOptions, error);
    if (!session) {
        err << "dashfield: " << error << '\n';
        return 1;
    }
    // A recording says frame by frame what acts in it; any other script goes by its times.
    if (script && !recording) session->setScript(std::move(*script));

    // The bot has its own generator: the game's shared one stays the game's, so a seed replays both.
    std::unique_ptr<Bot> bot =
        options.bot ? makeBot(session->world(), options.session.seed, options.botSkill) : nullptr;
    if (recording) {
        // The window's own frame times, one by one, each with the inputs the window gave it.
        for (std::size_t i = 0; i < recording->frames.size() && !session->quitRequested(); ++i) {
            Recording::apply(session->world(), recording->frames[i].inputs);
            session->frame(recording->frames[i].seconds);
        }
        Recording::apply(session->world(), recording->afterLastFrame);
    } else {
        const long long frames = framesFor(options.seconds, options.dt);
        for (long long i = 0; i < frames && !session->quitRequested(); ++i) {
            if (bot) bot->beforeFrame(session->world());
            session->frame(options.dt);
        }
    }
    session->finish();
    if (bot) out << bot->account();
    if (!session->traceFailure().empty()) {
        err << "dashfield: " << session->traceFailure() << '\n';
        return 1;
    }
    if (const std::string unsaved = session->unsavedReport(); !unsaved.empty()) {
        err << "dashfield: " << unsaved << '\n';
        return kExitUnsaved;
    }
    return 0;
}

}  // namespace dash
