#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a shield 50 ahead of the character once per interval; it keeps going after a run ends.
class ShieldManager : public WaveSpawner {
    DASH_COMPONENT(ShieldManager, WaveSpawner)

    /// The object copied at each spawn.
    ObjectRef shieldTemplate;

    static void describe(Fields<ShieldManager>& f) {
        f("shieldTemplate", &ShieldManager::shieldTemplate)("waitSeconds", &ShieldManager::waitSeconds)(
            "playerPosition", &ShieldManager::playerPosition);
    }

    ShieldManager() : WaveSpawner({-kPickupLane, kPickupLane, 6.88f, SpawnFinish::None}) {}
    ShieldManager(const ShieldManager&) = default;

protected:
    void startWave() override { start(ShieldWave()); }
    void spawnOne() override { SpawnShield(); }

private:
    Routine ShieldWave() { return wave(); }
    void SpawnShield() { spawnCopy(shieldTemplate); }
};

}  // namespace dash
