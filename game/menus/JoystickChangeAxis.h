#pragma once

#include <string>

#include "engine/core/Registration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

namespace dash {

/// Switches the on-screen joystick to horizontal-only movement and shows that picture.
class JoystickChangeAxis : public Behaviour {
    DASH_COMPONENT(JoystickChangeAxis, Behaviour)

    Ref<Joystick> onScreenJoystick;
    /// The picture that shows horizontal-only movement.
    std::string axisSprite;
    Ref<Image> background;

    static void describe(Fields<JoystickChangeAxis>& f) {
        f("onScreenJoystick", &JoystickChangeAxis::onScreenJoystick)(
            "axisSprite", &JoystickChangeAxis::axisSprite)("background", &JoystickChangeAxis::background);
        f.op("AxisChanged", &JoystickChangeAxis::AxisChanged);
    }

    /// Every call does the same, whatever the index the control passes.
    void AxisChanged(int index);
};

}  // namespace dash
