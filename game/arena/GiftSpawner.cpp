#include "game/arena/GiftSpawner.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/RemoveFromScene.h"

namespace dash {

void GiftSpawner::describe(Fields<GiftSpawner>& f) {
    f("giftTemplates", &GiftSpawner::giftTemplates)("particles", &GiftSpawner::particles)(
        "particles2", &GiftSpawner::particles2)("particles3", &GiftSpawner::particles3);
}

void GiftSpawner::SpawnConfetti(glm::vec3 position) {
    const ObjectRef* chosen[] = {&particles, &particles2, &particles3};
    const int k = random().range(0, 3);
    const Object* pattern = chosen[k]->get();
    if (!pattern) {
        log("GiftSpawner has no confetti template " + std::to_string(k + 1) + "; set it in the scene");
        return;
    }
    Object& burst = world().copy(*pattern);
    burst.transform().setPosition(position);
    burst.add<RemoveFromScene>().waitSeconds = kConfettiSeconds;
    burst.setActive(true);
}

void GiftSpawner::SpawnGift() {
    // The draw does not depend on how many templates the scene gives, so a short list changes no
    // other random draw of a seeded run.
    const int k = random().range(0, kGiftTemplates);
    const auto at = static_cast<std::size_t>(k);
    const Object* pattern = at < giftTemplates.size() ? giftTemplates[at].get() : nullptr;
    if (!pattern) {
        log("GiftSpawner has no gift template " + std::to_string(k) +
            " in giftTemplates; set it in the scene");
        return;
    }
    Object& gift = world().copy(*pattern);
    gift.transform().setPosition(object().transform().position());
    gift.transform().setLocalScale(kGiftScale);
    RigidBody& body = gift.add<RigidBody>();
    // Added while the game runs, the box fits the gift's model by itself; solid, so the gift lands.
    gift.add<BoxCollider>();
    gift.setActive(true);
    rigitBody = Ref<RigidBody>(body);
    rigitBody->setMass(kGiftMass);
    rigitBody->addImpulse(kGiftHop, Space::World);
}

}  // namespace dash
