#include "game/runner/GiftManager.h"

#include "engine/core/Random.h"

namespace dash {

void GiftManager::SpawnGift() {
    // Look first, place second: a seeded replay depends on the order of the draws, which is the same
    // whatever the scene gives.
    const auto look = static_cast<std::size_t>(random().range(0, kGiftTemplates));
    spawnCopy(look < giftTemplates.size() ? giftTemplates[look] : ObjectRef());
}

}  // namespace dash
