#include "game/common/PauseMenu.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void PauseMenu::Pause() {
    if (world().heldFor(kHoldReason)) return;
    world().hold(kHoldReason, HeldInput::Answered);
    if (Object* panel = pausePanel.get()) panel->setActive(true);
}

void PauseMenu::Resume() {
    if (Object* panel = pausePanel.get()) panel->setActive(false);
    world().release(kHoldReason);
}

// A scene left from the panel (MENU, BACK) must not leave the next one held.
void PauseMenu::onDestroy() {
    world().release(kHoldReason);
}

}  // namespace dash
