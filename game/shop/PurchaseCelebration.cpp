#include "game/shop/PurchaseCelebration.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Burst.h"
#include "game/common/RemoveFromScene.h"

namespace dash {

namespace {
// Long enough for the till to ring out; the burst goes off as its object goes, just after the reload.
constexpr float kSoundSeconds = 0.9f;
constexpr float kBurstAfterSeconds = 0.05f;
}  // namespace

void celebratePurchase(World& world, glm::vec3 at) {
    Object& till = world.create("PurchaseSound");
    SoundSource& sound = till.add<SoundSource>();
    sound.clip = std::string(kPurchaseSound);
    sound.play();
    till.add<RemoveFromScene>().waitSeconds = kSoundSeconds;
    world.persist(till);

    Object& coins = world.create("PurchaseBurst");
    coins.transform().setPosition(at);
    Burst& burst = coins.add<Burst>();
    burst.colour = Colour{1.f, 0.82f, 0.25f, 1.f};
    burst.accent = Colour::white();
    burst.pieces = 24;
    burst.speed = 4.f;
    burst.size = 0.14f;
    burst.seconds = 0.8f;
    burst.ring = 1.6f;
    coins.add<RemoveFromScene>().waitSeconds = kBurstAfterSeconds;
    world.persist(coins);
}

}  // namespace dash
