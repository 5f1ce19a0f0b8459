/*
 * Locks the joystick to horizontal movement; nothing here unlocks it again.
 */
#include "game/menus/JoystickChangeAxis.h"

namespace dash {

void JoystickChangeAxis::AxisChanged(int /*index*/) {
    onScreenJoystick->horizontalOnly = true;
    background->picture = axisSprite;
}

}  // namespace dash
