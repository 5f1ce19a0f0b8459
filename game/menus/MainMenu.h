#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// The main menu's buttons: start the next scene in the list, or quit.
class MainMenu : public Behaviour {
    DASH_COMPONENT(MainMenu, Behaviour)

    static void describe(Fields<MainMenu>& f) {
        f.op("PlayGame", &MainMenu::PlayGame).op("QuitGame", &MainMenu::QuitGame);
    }

    /// Loads the scene one after the active one in the scene list.
    void PlayGame();
    /// Asks the application to quit; every setting was saved when it changed.
    void QuitGame();
};

}  // namespace dash
