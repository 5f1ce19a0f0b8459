#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Lets time run again after a game over froze it; the only code that sets the time scale back.
class FixTimeScaleAfterGameOver : public Behaviour {
    DASH_COMPONENT(FixTimeScaleAfterGameOver, Behaviour)

    static void describe(Fields<FixTimeScaleAfterGameOver>& f) {
        f.op("restartGame", &FixTimeScaleAfterGameOver::restartGame);
    }

    /// Sets the time scale to 1; loads no scene.
    void restartGame();
};

}  // namespace dash
