#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Turns the end of a run into exactly one reload of the scene, two seconds later.
class GameManager : public Behaviour {
    DASH_COMPONENT(GameManager, Behaviour)

    static void describe(Fields<GameManager>& f) {
        f.op("EndGame", &GameManager::EndGame).op("RestartLevel", &GameManager::RestartLevel);
    }

    /// Ends the run once; however often it is reported, the reload comes 2 s after the first report.
    void EndGame();
    /// Loads the active scene again, by its name.
    void RestartLevel();

private:
    bool hasEnded = false;
};

}  // namespace dash
