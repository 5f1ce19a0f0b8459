#include "game/arena/EnemyFollow.h"

#include "engine/core/Object.h"
#include "game/common/ObjectNames.h"

namespace dash {

void EnemyFollow::onStart() {
    if (NavAgent* agent = object().get<NavAgent>()) enemyMesh = Ref<NavAgent>(*agent);
    if (Object* character = findObject(names::kMainCharacter)) playerObj = character->ref();
}

void EnemyFollow::onFrame() {
    const Object* character = playerObj.get();
    if (!character) {
        // Without a character there is nothing to chase: the enemy stands where it is, and says so once.
        if (!reportedAlone_)
            log("EnemyFollow: no active object named \"MainCharacter\" to follow; this enemy stands still");
        reportedAlone_ = true;
        if (NavAgent* agent = enemyMesh.get()) agent->resetPath();
        return;
    }
    enemyMesh->setDestination(character->transform().position());
}

}  // namespace dash
