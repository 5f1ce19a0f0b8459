#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/hosts/RunDashfield.h"

namespace dash::test {

/// The program's path when it is installed in one of the usual places, else empty.
inline std::string installedProgram(const std::string& name) {
    for (const char* directory : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const std::filesystem::path candidate = std::filesystem::path(directory) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

/// One run of the binary under xvfb-run; see runInWindow. With `actions`, a shell line that runs beside
/// the game on the same display (xdotool moving the mouse and pressing keys as a player would).
inline RunResult runInWindowOnce(const std::vector<std::string>& args, int seconds,
                                 const std::string& actions = {}) {
    TempDir scratch;
    std::vector<std::string> env;
    std::string sanitizer = "ASAN_OPTIONS=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("ASAN_OPTIONS=")) {
            sanitizer = std::string(text) + ":";
            continue;
        }
        if (text.starts_with("DISPLAY=") || text.starts_with("XDG_DATA_HOME=") ||
            text.starts_with("DASH_CONTENT_DIR=") || text.starts_with("SDL_AUDIODRIVER="))
            continue;
        env.emplace_back(text);
    }
    // Memory errors are still caught in the window, but not leaks: Mesa and D-Bus keep blocks to the
    // end and are unloaded before the leak check, so their stacks cannot be told from ours.
    env.push_back(sanitizer + "detect_leaks=0");
    env.push_back("XDG_DATA_HOME=" + (scratch / "xdg").string());
    env.push_back(std::string("DASH_CONTENT_DIR=") + DASH_SOURCE_DIR + "/content");
    // No test should make a sound on the machine it runs on.
    env.push_back("SDL_AUDIODRIVER=dummy");

    std::vector<std::string> argv;
    if (const std::string timeout = installedProgram("timeout"); !timeout.empty())
        argv.insert(argv.end(), {timeout, std::to_string(seconds)});
    argv.insert(argv.end(), {installedProgram("xvfb-run"), "-a", "-s", "-screen 0 1280x1024x24"});
    if (actions.empty()) {
        argv.push_back(DASH_BINARY);
    } else {
        // The game's status is the run's: the actions only drive it.
        argv.insert(argv.end(),
                    {"/bin/sh", "-c",
                     "\"$0\" \"$@\" & game=$!; (" + actions + ") >/dev/null 2>&1; wait $game", DASH_BINARY});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(std::move(argv), std::move(env), scratch);
}

/// Runs the real binary in a window on a virtual X server (xvfb-run), with the content of this tree,
/// at most `seconds` long.
inline RunResult runInWindow(const std::vector<std::string>& args, int seconds = 120,
                             const std::string& actions = {}) {
    // Two xvfb-run -a starting at once may pick the same display, and one server then fails to start;
    // xvfb-run may fail to remove its own scratch folder (it then exits 5 whatever the game did): that
    // is the machine's business, not the game's, so such a run is tried again.
    RunResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = runInWindowOnce(args, seconds, actions);
        if (result.err.find("Xvfb failed to start") == std::string::npos &&
            result.err.find("problem while cleaning up temporary directory") == std::string::npos)
            break;
    }
    return result;
}

}  // namespace dash::test
