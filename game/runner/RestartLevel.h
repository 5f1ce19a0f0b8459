#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Reloads the current scene at once, for a user-interface control.
class RestartLevel : public Behaviour {
    DASH_COMPONENT(RestartLevel, Behaviour)

    static void describe(Fields<RestartLevel>& f) {
        f.op("RestartCurrentScene", &RestartLevel::RestartCurrentScene);
    }

    /// Loads the active scene again, by its build index, without touching the time scale.
    void RestartCurrentScene();
};

}  // namespace dash
