#include "game/runner/GiftManager.h"

#include "engine/core/Random.h"

namespace dash {

void GiftManager::SpawnGift() {
    // Look first, place second: a seeded replay depends on the order of the draws.
    const ObjectRef* looks[] = {&giftTemplate0, &giftTemplate1, &giftTemplate2,
                                &giftTemplate3, &giftTemplate4, &giftTemplate5};
    spawnCopy(*looks[random().range(0, 6)]);
}

}  // namespace dash
