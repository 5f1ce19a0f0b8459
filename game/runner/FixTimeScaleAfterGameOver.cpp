/*
 * Puts the world's time scale back to 1 when `restartGame` is called.
 */
#include "game/runner/FixTimeScaleAfterGameOver.h"

#include "engine/core/World.h"

namespace dash {

void FixTimeScaleAfterGameOver::restartGame() {
    world().setTimeScale(1.f);
}

}  // namespace dash
