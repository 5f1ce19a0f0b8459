#pragma once

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a gift in one of six looks, chosen at random, 50 ahead of the character once per interval.
class GiftManager : public WaveSpawner {
    DASH_COMPONENT(GiftManager, WaveSpawner)

    /// The six looks; each spawn copies one of them, equally likely.
    ObjectRef giftTemplate0;
    ObjectRef giftTemplate1;
    ObjectRef giftTemplate2;
    ObjectRef giftTemplate3;
    ObjectRef giftTemplate4;
    ObjectRef giftTemplate5;

    static void describe(Fields<GiftManager>& f) {
        f("giftTemplate0", &GiftManager::giftTemplate0)("giftTemplate1", &GiftManager::giftTemplate1)(
            "giftTemplate2", &GiftManager::giftTemplate2)("giftTemplate3", &GiftManager::giftTemplate3)(
            "giftTemplate4", &GiftManager::giftTemplate4)("giftTemplate5", &GiftManager::giftTemplate5)(
            "waitSeconds", &GiftManager::waitSeconds)("playerPosition", &GiftManager::playerPosition);
    }

    GiftManager() : WaveSpawner({-kPickupLane, kPickupLane, 6.1f}) {}
    GiftManager(const GiftManager&) = default;

protected:
    void startWave() override { start(GiftWave()); }
    void spawnOne() override { SpawnGift(); }

private:
    Routine GiftWave() { return wave(); }
    void SpawnGift();
};

}  // namespace dash
