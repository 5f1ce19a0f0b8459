// The arena benchmark scene, timed frame by frame in the headless host; prints one line beside which
// the Godot peer's line can be held:
//   dashfield_arena_peer [enemies=N] [warmup=W] [frames=M] [seed=S] [content=DIR]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/arena/ArenaPeerRun.h"

namespace {

// Succeeds when the whole text is one number: from_chars stops at the first character it cannot
// use, so "12x" leaves stop short of end and fails. A leading plus sign, a blank or a value too
// large for long long fails too.
bool readWhole(std::string_view text, long long& value) {
    const char* end = text.data() + text.size();
    auto [stop, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc{} && stop == end && !text.empty();
}

// Splits at the first '='. Without one, substr(0, npos) makes the whole argument the key and the
// text stays empty, so a bare "frames" ends in the error branch. A rejected argument leaves
// options as they were.
bool applyArgument(std::string_view argument, dash::ArenaPeerOptions& options, std::string& error) {
    const std::size_t equals = argument.find('=');
    const std::string_view key = argument.substr(0, equals);
    const std::string_view text = equals == std::string_view::npos ? "" : argument.substr(equals + 1);
    if (key == "content" && !text.empty()) {
        options.contentDir = std::string(text);
        return true;
    }
    // Ranges are checked while the value is still a long long, so the casts below cannot lose
    // digits. An empty "content=" also gets here, matches no numeric key and is reported as an
    // error.
    long long value = 0;
    const bool number = readWhole(text, value);
    if (key == "enemies" && number && value >= 0 && value <= 100000)
        options.enemies = static_cast<int>(value);
    else if (key == "warmup" && number && value >= 0 && value <= 1000000)
        options.warmupFrames = static_cast<int>(value);
    else if (key == "frames" && number && value >= 1 && value <= 1000000)
        options.measuredFrames = static_cast<int>(value);
    else if (key == "seed" && number && value >= 0 && value <= 4294967295LL)
        options.seed = static_cast<std::uint32_t>(value);
    else {
        error = "\"" + std::string(argument) +
                "\" is not an argument (enemies=0..100000, warmup=0.., frames=1.., seed=0..4294967295, "
                "content=DIR)";
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for a bad argument and 1 for a run that failed. Arguments apply in order, so the
// later of two equal keys wins.
int main(int argc, char** argv) {
    dash::ArenaPeerOptions options;
    options.contentDir = DASH_BENCH_CONTENT_DIR;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        if (!applyArgument(argv[i], options, error)) {
            std::fprintf(stderr, "dashfield_arena_peer: %s\n", error.c_str());
            return 2;
        }
    }
    const auto result = dash::runArenaPeer(options, error);
    if (!result) {
        std::fprintf(stderr, "dashfield_arena_peer: %s\n", error.c_str());
        return 1;
    }
    // The check line goes to stderr, which leaves stdout with just the result line for a script to
    // read.
    std::fprintf(stderr, "%s\n", dash::checkLine(*result, options).c_str());
    std::printf("%s\n", dash::resultLine(*result).c_str());
    return 0;
}
