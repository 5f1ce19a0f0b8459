#include "game/arena/EnemyHealth.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/arena/ArenaScoreboard.h"
#include "game/arena/EnemyFollow.h"
#include "game/arena/GiftSpawner.h"
#include "game/common/Saturating.h"
#include "game/common/Tags.h"

namespace dash {

void EnemyHealth::onEnable() {
    currentHealth = maxHealth;
}

void EnemyHealth::onStart() {
    const Ref<SoundSource>* sounds[] = {&spawnSound1, &spawnSound2, &spawnSound3, &spawnSound4,
                                        &spawnSound5, &spawnSound6, &spawnSound7};
    (*sounds[random().range(1, 8) - 1])->play();
    // The player may sit on the enemy's model below it, so that the pose never fights the agent that
    // moves the enemy itself.
    if (AnimationPlayer* player = object().getInChildren<AnimationPlayer>())
        anim = Ref<AnimationPlayer>(*player);
    health = kHits;
}

void EnemyHealth::ModifyHealth(int amount) {
    currentHealth = saturatingAdd(currentHealth, amount);
    raiseHealthPct();
}

void EnemyHealth::raiseHealthPct() {
    OnHealthPctChanged.raise(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void EnemyHealth::onTriggerEntry(const Contact& contact) {
    if (contact.otherTag != tags::kBullet) return;
    currentHealth = saturatingAdd(currentHealth, -kHitDamage);
    raiseHealthPct();
    health = saturatingAdd(health, -1);
    // Exactly zero: the hits that land while the enemy is dying take it below and start nothing.
    if (health == 0) die();
}

void EnemyHealth::die() {
    if (auto* board = world().firstActive<ArenaScoreboard>()) board->EnemyKilled();
    GiftSpawner* gifts = object().get<GiftSpawner>();
    if (gifts) gifts->SpawnConfetti(object().transform().position());
    if (EnemyFollow* follow = object().get<EnemyFollow>()) follow->setEnabled(false);
    if (NavAgent* agent = object().get<NavAgent>()) agent->setEnabled(false);
    start(DeathAni());
}

Routine EnemyHealth::DeathAni() {
    deathSound->play();
    anim->crossFade(DEATH);
    co_await seconds(kDyingSeconds);
    if (GiftSpawner* gifts = object().get<GiftSpawner>()) gifts->SpawnGift();
    world().destroy(object());
}

}  // namespace dash
