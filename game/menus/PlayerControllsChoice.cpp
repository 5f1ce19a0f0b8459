#include "game/menus/PlayerControllsChoice.h"

#include "engine/core/Object.h"
#include "game/common/SavedKeys.h"

namespace dash {

void PlayerControllsChoice::onStart() {
    // This screen tests for "Tilt" while the runner tests for "Slider": a stored value that is
    // neither marks the slider here and steers by tilt there.
    if (saved::kControllsChoice.read(store()) == saved::kTilt)
        tiltFrame->setActive(true);
    else
        sliderFrame->setActive(true);
}

void PlayerControllsChoice::ChangeControllsChoice(std::string choice) {
    saved::kControllsChoice.write(store(), choice);
}

}  // namespace dash
