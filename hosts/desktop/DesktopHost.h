#pragma once

#include <string>

#include "hosts/common/Session.h"

namespace dash {

/// What the window host is asked to do: the session (start scene, seed, store, trace), replay input, a
/// screenshot, a frame limit.
struct DesktopOptions {
    /// Its scenes are the game's own (content/), never built in code.
    SessionOptions session;
    std::string inputFile;
    /// A picture at `screenshotAt` seconds; it closes the window unless `frames` or `seconds` is set.
    std::string screenshot;
    double screenshotAt = -1;
    long frames = -1;
    /// Closes after this many seconds of play (0: no limit).
    double seconds = 0;
    /// The window's size in pixels at the start.
    int width = 450;
    int height = 800;
    /// Empty: no recording; else where the run is written as a script that replays it headless.
    std::string recordFile;
    /// Prints frame-time figures (median, 99th percentile, share of each part) at exit; DASH_PROFILE=1 too.
    bool profile = false;
    /// The bot plays, through the same inputs a player uses (to look at the game, or to time it).
    bool bot = false;
};

/// Runs the game in a window until the player quits (or --frames, --seconds or the screenshot ends it).
/// Returns the exit code.
int runDesktop(const DesktopOptions& options);

}  // namespace dash
