/*
 * Supplies the template and the settings for a spawner whose timing and placement live in
 * `WaveSpawner`. `startWave` starts the routine that the base's `wave()` returns, and `spawnOne`
 * hands the template to `spawnCopy`.
 */
#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a mystery box 50 ahead of the character once per interval.
class MisteryBoxManager : public WaveSpawner {
    DASH_COMPONENT(MisteryBoxManager, WaveSpawner)

    /// The object copied at each spawn.
    ObjectRef misteryBoxTemplate;

    // `waitSeconds` and `playerPosition` are inherited, yet have to be listed here to be described
    // under this class.
    static void describe(Fields<MisteryBoxManager>& f) {
        f("misteryBoxTemplate", &MisteryBoxManager::misteryBoxTemplate)(
            "waitSeconds", &MisteryBoxManager::waitSeconds)("playerPosition",
                                                            &MisteryBoxManager::playerPosition);
    }

    MisteryBoxManager() : WaveSpawner({-kPickupLane, kPickupLane, 6.3f, SpawnFinish::None}) {}
    MisteryBoxManager(const MisteryBoxManager&) = default;

protected:
    void startWave() override { start(MisteryBoxWave()); }
    void spawnOne() override { SpawnMisteryBox(); }

private:
    Routine MisteryBoxWave() { return wave(); }
    void SpawnMisteryBox() { spawnCopy(misteryBoxTemplate); }
};

}  // namespace dash
