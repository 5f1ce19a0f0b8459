/*
 * Finds the animation player on its own object at start, for cross-fading.
 */
#include "game/arena/Animation_Test.h"

#include "engine/core/Object.h"

namespace dash {

void Animation_Test::onStart() {
    if (AnimationPlayer* player = object().get<AnimationPlayer>()) anim = Ref<AnimationPlayer>(*player);
}

}  // namespace dash
