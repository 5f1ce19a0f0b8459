#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/arena/FrameClock.h"
#include "tests/support/TempDir.h"

namespace dash {

class Session;
class World;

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

/// The benchmark scene open in a headless session with a throwaway data directory, run frame by frame.
class ArenaPeerScene {
public:
    /// Nothing and a one-line `error` when the content cannot be read or the session cannot start.
    static std::unique_ptr<ArenaPeerScene> open(const ArenaPeerOptions& options, std::string& error);
    ~ArenaPeerScene();
    ArenaPeerScene(const ArenaPeerScene&) = delete;
    ArenaPeerScene& operator=(const ArenaPeerScene&) = delete;

    /// One frame of 1/60 s, as the peer's fixed 60 steps a second.
    void frame();
    World& world();
    bool quitRequested() const;
    /// Hits and deaths the enemies took so far (none before the first frame has built them).
    std::int64_t hits();
    std::int64_t deaths();

private:
    ArenaPeerScene() = default;

    test::TempDir data_;
    std::unique_ptr<Session> session_;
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
