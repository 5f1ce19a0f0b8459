#pragma once

#include <filesystem>
#include <iosfwd>

#include "game/runner/Bot.h"
#include "hosts/common/Session.h"

namespace dash {

/// A run without a window: fixed frame time, seeded, scripted, traced.
struct HeadlessOptions {
    /// An empty dataDir gives the run a fresh store of its own, removed at the end.
    SessionOptions session;
    /// Real seconds to simulate; the run ends sooner if the game quits.
    double seconds = 10;
    /// The fixed frame time, in (0, 1].
    float dt = World::kStepFrameSeconds;
    /// Empty: no scripted input.
    std::filesystem::path inputFile;
    /// The bot plays, through the same inputs a player uses.
    bool bot = false;
    BotSkill botSkill;
    /// The first option given of those that a recording brings itself (--seed, --scene, --dt, --seconds,
    /// --data-dir, --bot); an input file that is a recording refuses it.
    std::string shapingOption;
};

/// Runs the game headless and returns the exit code: 0 done, 1 the game could not run (messages on err),
/// 2 the input script is malformed, kExitUnsaved when progress was lost. With the bot, its account of every
/// run goes to `out`.
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

/// The number of frames of dt that make up `seconds` (the last one may end a little after).
long long framesFor(double seconds, float dt);

}  // namespace dash
