#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a money bundle 50 ahead of the character once per interval.
class MoneyManager : public WaveSpawner {
    DASH_COMPONENT(MoneyManager, WaveSpawner)

    /// The object copied at each spawn.
    ObjectRef moneyTemplate;

    static void describe(Fields<MoneyManager>& f) {
        f("moneyTemplate", &MoneyManager::moneyTemplate)("waitSeconds", &MoneyManager::waitSeconds)(
            "playerPosition", &MoneyManager::playerPosition);
    }

    MoneyManager() : WaveSpawner({-kPickupLane, kPickupLane, 6.3f, SpawnFinish::MoneyPose}) {}
    MoneyManager(const MoneyManager&) = default;

protected:
    void startWave() override { start(MoneyWave()); }
    void spawnOne() override { SpawnMoney(); }

private:
    Routine MoneyWave() { return wave(); }
    void SpawnMoney() { spawnCopy(moneyTemplate); }
};

}  // namespace dash
