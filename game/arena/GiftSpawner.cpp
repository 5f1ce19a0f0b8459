#include "game/arena/GiftSpawner.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/RemoveFromScene.h"

namespace dash {

void GiftSpawner::describe(Fields<GiftSpawner>& f) {
    f("giftTemplate0", &GiftSpawner::giftTemplate0)("giftTemplate1", &GiftSpawner::giftTemplate1)(
        "giftTemplate2", &GiftSpawner::giftTemplate2)("giftTemplate3", &GiftSpawner::giftTemplate3)(
        "giftTemplate4", &GiftSpawner::giftTemplate4)("giftTemplate5", &GiftSpawner::giftTemplate5)(
        "giftTemplate6", &GiftSpawner::giftTemplate6)("giftTemplate7", &GiftSpawner::giftTemplate7)(
        "giftTemplate8", &GiftSpawner::giftTemplate8)("giftTemplate9", &GiftSpawner::giftTemplate9)(
        "giftTemplate10", &GiftSpawner::giftTemplate10)("giftTemplate11", &GiftSpawner::giftTemplate11)(
        "giftTemplate12", &GiftSpawner::giftTemplate12)("giftTemplate13", &GiftSpawner::giftTemplate13)(
        "giftTemplate14", &GiftSpawner::giftTemplate14)("giftTemplate15", &GiftSpawner::giftTemplate15)(
        "giftTemplate16", &GiftSpawner::giftTemplate16)("giftTemplate17", &GiftSpawner::giftTemplate17)(
        "giftTemplate18", &GiftSpawner::giftTemplate18)("giftTemplate19", &GiftSpawner::giftTemplate19)(
        "particles", &GiftSpawner::particles)("particles2", &GiftSpawner::particles2)(
        "particles3", &GiftSpawner::particles3);
}

std::array<const ObjectRef*, 20> GiftSpawner::gifts() const {
    return {&giftTemplate0,  &giftTemplate1,  &giftTemplate2,  &giftTemplate3,  &giftTemplate4,
            &giftTemplate5,  &giftTemplate6,  &giftTemplate7,  &giftTemplate8,  &giftTemplate9,
            &giftTemplate10, &giftTemplate11, &giftTemplate12, &giftTemplate13, &giftTemplate14,
            &giftTemplate15, &giftTemplate16, &giftTemplate17, &giftTemplate18, &giftTemplate19};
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
    const int k = random().range(0, 20);
    const Object* pattern = gifts()[static_cast<std::size_t>(k)]->get();
    if (!pattern) {
        log("GiftSpawner has no giftTemplate" + std::to_string(k) + "; set it in the scene");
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
