#pragma once

#include <string>

#include "engine/core/Registration.h"

namespace dash {

/// The settings screen's choice between steering by slider and by tilt.
class PlayerControllsChoice : public Behaviour {
    DASH_COMPONENT(PlayerControllsChoice, Behaviour)

    ObjectRef sliderFrame;
    ObjectRef tiltFrame;

    static void describe(Fields<PlayerControllsChoice>& f) {
        f("sliderFrame", &PlayerControllsChoice::sliderFrame)("tiltFrame", &PlayerControllsChoice::tiltFrame);
        f.op("ChangeControllsChoice", &PlayerControllsChoice::ChangeControllsChoice);
    }

    /// Saves the choice as given; the frames keep showing the old one until the screen reloads.
    void ChangeControllsChoice(std::string choice);

protected:
    void onStart() override;
};

}  // namespace dash
