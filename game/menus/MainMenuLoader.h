#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// A button back to the main menu, which lies one before this scene in the list.
class MainMenuLoader : public Behaviour {
    DASH_COMPONENT(MainMenuLoader, Behaviour)

    static void describe(Fields<MainMenuLoader>& f) { f.op("MainMenuLoad", &MainMenuLoader::MainMenuLoad); }

    /// Loads the scene one before the active one.
    void MainMenuLoad();
};

}  // namespace dash
