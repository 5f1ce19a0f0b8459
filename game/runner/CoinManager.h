#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a coin 50 ahead of the character once per interval.
class CoinManager : public WaveSpawner {
    DASH_COMPONENT(CoinManager, WaveSpawner)

    /// The object copied at each spawn.
    ObjectRef coinTemplate;

    static void describe(Fields<CoinManager>& f) {
        f("coinTemplate", &CoinManager::coinTemplate)("waitSeconds", &CoinManager::waitSeconds)(
            "playerPosition", &CoinManager::playerPosition);
    }

    CoinManager() : WaveSpawner({-kPickupLane, kPickupLane, 6.5f, SpawnFinish::None}) {}
    CoinManager(const CoinManager&) = default;

protected:
    void startWave() override { start(CoinWave()); }
    void spawnOne() override { SpawnCoin(); }

private:
    Routine CoinWave() { return wave(); }
    void SpawnCoin() { spawnCopy(coinTemplate); }
};

}  // namespace dash
