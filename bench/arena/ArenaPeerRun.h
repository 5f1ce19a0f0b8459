#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/arena/FrameClock.h"

namespace dash {

/// One timed run of the arena benchmark scene in the headless host.
struct ArenaPeerOptions {
    int enemies = 200;
    int warmupFrames = 120;
    int measuredFrames = 1200;
    std::uint32_t seed = 1;
    /// The folder whose scenes/ holds the benchmark scene.
    std::filesystem::path contentDir;
};

/// What a run prints: the timing, the work done, and a check that the scene behaved.
struct ArenaPeerResult {
    int enemies = 0;
    int bulletsAlive = 0;
    FrameClock::Summary timing;
    std::int64_t hits = 0;
    std::int64_t deaths = 0;
    std::int64_t frames = 0;
    std::uint64_t physicsSteps = 0;
    int enemiesNow = 0;
    int deadNow = 0;
    int within5 = 0;
    double distanceStart = 0;
    double distanceAfterWarmup = 0;
    double distanceEnd = 0;
};

/// Runs the scene at a fixed 1/60 s a frame until the frame clock has its samples. Nothing and a
/// one-line `error` when the scene cannot run.
std::optional<ArenaPeerResult> runArenaPeer(const ArenaPeerOptions& options, std::string& error);

/// "dashfield-arena enemies=... frames=... median_us=... p99_us=... mean_us=... hits=... deaths=...",
/// field for field the Godot peer's line.
std::string resultLine(const ArenaPeerResult& result);
/// "# seed=... physics_steps=... dist_start=..." for people: did the enemies close in, did every
/// frame take one physics step.
std::string checkLine(const ArenaPeerResult& result, const ArenaPeerOptions& options);

}  // namespace dash
