#pragma once

#include <string>
#include <vector>

#include "hosts/common/Session.h"

namespace dash {

/// What the page asks for, from its address (`?seed=3&trace=1`), handed over as arguments.
struct WebOptions {
    SessionOptions session;
    /// Above 0: every frame is this many seconds of game time, as in a headless run (for comparing
    /// traces); else the real time since the last animation frame.
    float fixedFrameSeconds = 0.f;
    /// An input script played as in a headless run, one line a `;`.
    std::string script;
    /// The runner bot plays, as in the window with --bot.
    bool bot = false;
};

/// Reads `--seed N`, `--scene NAME`, `--trace` (the event trace on the console), `--bot`, `--dt SECONDS`
/// and `--input LINES`; what it cannot read it names in `error`, and leaves at its default.
WebOptions readWebOptions(const std::vector<std::string>& arguments, std::string& error);

/// Starts the game in the page: the browser calls its frames from then on. Returns at once; false
/// (and why, on the console) when the page cannot show the game.
bool startWeb(WebOptions options);

}  // namespace dash
