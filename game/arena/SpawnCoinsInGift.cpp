#include "game/arena/SpawnCoinsInGift.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/common/Tags.h"

namespace dash {

void SpawnCoinsInGift::onTriggerEntry(const Contact& contact) {
    if (contact.otherTag != tags::kBullet) return;
    const ObjectRef& chosen = random().range(0, 2) == 0 ? money : money2;
    if (const Object* pattern = chosen.get()) {
        Object& made = world().copy(*pattern);
        made.transform().setPosition(object().transform().position());
        made.setActive(true);
    } else {
        log("SpawnCoinsInGift has no money template to copy; set money and money2 in the scene");
    }
    // Gone at once: the other bullet of the pair, entering in the same step, finds no gift.
    world().destroy(object());
}

}  // namespace dash
