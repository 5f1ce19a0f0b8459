#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace dash {

/// What one spawner does to a fresh copy after placing it.
enum class SpawnFinish {
    /// Nothing more.
    None,
    /// Money bundles lie tilted and are scaled up to their model's size.
    MoneyPose,
    /// Obstacles get a random width; height and depth stay 1.
    RandomWidth,
};

/// Pickups land anywhere across the track from -kPickupLane to kPickupLane (the track is 18 wide).
inline constexpr float kPickupLane = 8.3f;

/// Where one spawner puts its copies: a random x in [xMin, xMax] (both reachable), a fixed
/// height, and always 50 units ahead of the character.
struct SpawnPlacement {
    float xMin;
    float xMax;
    float y;
    SpawnFinish finish = SpawnFinish::None;
};

/// The common part of the pickup and obstacle spawners: the wave (wait the interval, spawn, again)
/// and the placing of one copy. Each spawner names its own fields, routine and spawn operation.
/// Switching a spawner off ends its wave at once, a wait under way included; switching it back on
/// starts the wave afresh, one full interval before the next copy.
class WaveSpawner : public Behaviour {
public:
    using Base = Behaviour;
    static constexpr std::string_view kClassName = "WaveSpawner";

    /// How far ahead of the character every copy is placed.
    static constexpr float kAhead = 50.f;

    /// Seconds of game time between copies; read when each wait begins.
    float waitSeconds = 0.f;
    /// The character; only its z is read.
    ObjectRef playerPosition;

protected:
    explicit WaveSpawner(SpawnPlacement placement) : placement_(placement) {}
    WaveSpawner(const WaveSpawner&) = default;

    /// Starts this spawner's own wave routine.
    virtual void startWave() = 0;
    /// Makes one copy; called by the wave after each wait.
    virtual void spawnOne() = 0;

    /// The wave itself: never ends on its own, first copy one full interval after it starts.
    Routine wave();
    /// Copies `original`, places and finishes the copy as this spawner's placement says, shows it.
    void spawnCopy(const ObjectRef& original);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    SpawnPlacement placement_;
};

}  // namespace dash
