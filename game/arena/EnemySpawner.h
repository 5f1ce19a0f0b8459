#pragma once

#include "engine/core/Registration.h"
#include "engine/ui/TextLabel.h"

namespace dash {

/// Places a fresh enemy ahead of the character once per interval for as long as the arena runs. The
/// interval shrinks slowly; each time it comes down to 2 seconds a wave is announced, during which
/// enemies come faster, and afterwards the interval jumps back up and holds before shrinking again.
class EnemySpawner : public Behaviour {
    DASH_COMPONENT(EnemySpawner, Behaviour)

    /// The enemy copied at each spawn.
    ObjectRef EnemyTemplate;
    /// The current spawn interval in game seconds; read when each wait begins.
    float waitSeconds = 0.f;
    /// The character; only the z of its position is read.
    ObjectRef playerPosition;
    /// The wave announcement; only its object is shown and hidden.
    Ref<TextLabel> waveSign;

    static void describe(Fields<EnemySpawner>& f) {
        f("EnemyTemplate", &EnemySpawner::EnemyTemplate)("waitSeconds", &EnemySpawner::waitSeconds)(
            "playerPosition", &EnemySpawner::playerPosition)("waveSign", &EnemySpawner::waveSign);
    }

    /// The interval shrinks only while above this; at or below it a wave begins.
    static constexpr float kIntervalFloor = 2.f;
    /// Added to the interval per second of game time while it shrinks.
    static constexpr float kShrinkPerSecond = -0.03f;
    /// The interval during a wave, just below the floor.
    static constexpr float kWaveInterval = 1.99f;
    /// How long the wave sign shows, and how long the interval then holds.
    static constexpr float kWaveSeconds = 8.1f;
    static constexpr float kHoldSeconds = 8.1f;
    /// The interval set when a wave ends.
    static constexpr float kIntervalAfterWave = 4.f;
    /// Where new enemies appear: world x in [kSpawnXMin, kSpawnXMax], this height, this far ahead.
    static constexpr float kSpawnXMin = -30.f;
    static constexpr float kSpawnXMax = 29.f;
    static constexpr float kSpawnHeight = 0.29f;
    static constexpr float kSpawnAhead = 50.f;

protected:
    void onStart() override;
    void onFrame() override;

private:
    enum class Phase { Shrink, Wave, Hold };

    Routine EnemySpawn();
    Routine EnemyWave();
    void SpawnEnemy();

    Phase phase_ = Phase::Shrink;
};

}  // namespace dash
