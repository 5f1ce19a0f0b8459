#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// The pause control of both play modes: holds the world's frame (as a full-screen advertisement
/// does, the time scale untouched) and shows the pause panel, whose controls are the only input that
/// reaches the game until it resumes.
class PauseMenu : public Behaviour {
    DASH_COMPONENT(PauseMenu, Behaviour)

    /// The panel shown while paused: RESUME and the way out of the mode.
    ObjectRef pausePanel;

    static void describe(Fields<PauseMenu>& f) {
        f("pausePanel", &PauseMenu::pausePanel);
        f.op("Pause", &PauseMenu::Pause).op("Resume", &PauseMenu::Resume);
    }

    /// The reason the world's frame is held while the pause panel shows.
    static constexpr const char* kHoldReason = "pause";

    /// Holds the frame and shows the panel; pausing twice changes nothing.
    void Pause();
    /// Hides the panel and lets the frame go.
    void Resume();

protected:
    void onDestroy() override;
};

}  // namespace dash
