#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace dash::test {

/// What one run of the dashfield binary did.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs argv[0] with exactly `env`, stdin from /dev/null and its output captured in files under
/// `scratch`, and waits for it.
inline RunResult runProgram(std::vector<std::string> argv, std::vector<std::string> env,
                            const TempDir& scratch) {
    const std::string outFile = (scratch / "out").string();
    const std::string errFile = (scratch / "err").string();
    std::vector<char*> argvPointers;
    for (std::string& word : argv)
        argvPointers.push_back(word.data());
    argvPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (std::string& entry : env)
        envPointers.push_back(entry.data());
    envPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    RunResult result;
    const int spawned =
        posix_spawn(&child, argvPointers[0], &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.err = "cannot start " + argv[0];
        return result;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readWhole(outFile);
    result.err = readWhole(errFile);
    return result;
}

/// Runs the real binary with `args`, without a display and with its default data directory inside a
/// temporary one, so that no run ever touches the player's own settings.
inline RunResult runDashfield(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {}) {
    TempDir scratch;
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
            text.starts_with("XDG_DATA_HOME="))
            continue;
        // A variable the test names itself replaces the inherited one.
        const std::string_view name = text.substr(0, text.find('=') + 1);
        if (std::any_of(extraEnv.begin(), extraEnv.end(),
                        [&](const std::string& extra) { return extra.starts_with(name); }))
            continue;
        env.emplace_back(text);
    }
    // A test may name its own XDG_DATA_HOME to look at what a run left there.
    if (std::none_of(extraEnv.begin(), extraEnv.end(),
                     [](const std::string& extra) { return extra.starts_with("XDG_DATA_HOME="); }))
        env.push_back("XDG_DATA_HOME=" + (scratch / "xdg").string());
    for (std::string& extra : extraEnv)
        env.push_back(std::move(extra));

    std::vector<std::string> argv{DASH_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(std::move(argv), std::move(env), scratch);
}

/// The lines of `text`, without their newlines.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace dash::test
