#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Buttons that step to the neighbouring scenes of the list.
class LoadMainMenuScene : public Behaviour {
    DASH_COMPONENT(LoadMainMenuScene, Behaviour)

    static void describe(Fields<LoadMainMenuScene>& f) {
        f.op("LoadPreviousScene", &LoadMainMenuScene::LoadPreviousScene)
            .op("LoadNextScene", &LoadMainMenuScene::LoadNextScene);
    }

    /// Loads the scene one before the active one.
    void LoadPreviousScene();
    /// Loads the scene one after the active one.
    void LoadNextScene();
};

}  // namespace dash
