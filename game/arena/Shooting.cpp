#include "game/arena/Shooting.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void Shooting::onStart() {
    reloadSound->play();
}

void Shooting::Shoot() {
    const Object* pattern = bulletTemplate.get();
    if (!pattern) {
        log("Shooting has no bullet template to copy; set bulletTemplate in the scene");
        return;
    }
    Object& left = world().copy(*pattern);
    Object& right = world().copy(*pattern);
    left.transform().setPosition(leftBulletStartPoint->transform().position());
    right.transform().setPosition(rightBulletStartPoint->transform().position());
    const glm::quat facing = mainCharacterTransform->transform().rotation();
    left.transform().setRotation(facing);
    right.transform().setRotation(facing);
    // Our templates wait hidden in the scene, so a copy is shown once it is placed; a template left
    // shown would itself fly off and be removed.
    left.setActive(true);
    right.setActive(true);
}

}  // namespace dash
