#include "bench/arena/EnemyHits.h"

#include "engine/core/Object.h"
#include "game/common/Tags.h"

namespace dash {

void EnemyHits::onTriggerEntry(const Contact& contact) {
    if (dead_ || contact.otherTag != tags::kBullet) return;
    ++hits_;
    if (hits_ >= hitsToDie) Die();
    population->CountHit(dead_);
}

void EnemyHits::Die() {
    dead_ = true;
    follow->setEnabled(false);
    // The body stays where it fell until it is replaced, in the way of the living: the agent stands in
    // the crowd instead of leaving it.
    agent->resetPath();
    hitBox->setEnabled(false);
    callAfter("Replace", removeAfterSeconds, [this] {
        if (Object* root = enemy.get()) population->ReplaceEnemy(*root);
    });
}

}  // namespace dash
