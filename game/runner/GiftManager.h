#pragma once

#include <vector>

#include "engine/core/Registration.h"
#include "game/runner/WaveSpawner.h"

namespace dash {

/// Places a gift in one of six looks, chosen at random, 50 ahead of the character once per interval.
class GiftManager : public WaveSpawner {
    DASH_COMPONENT(GiftManager, WaveSpawner)

    /// The looks; each spawn copies one of them, equally likely.
    std::vector<ObjectRef> giftTemplates;
    /// A spawn picks one of this many looks; the runner's content checks that the scene gives this many.
    static constexpr int kGiftTemplates = 6;

    static void describe(Fields<GiftManager>& f) {
        f("giftTemplates", &GiftManager::giftTemplates)("waitSeconds", &GiftManager::waitSeconds)(
            "playerPosition", &GiftManager::playerPosition);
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
