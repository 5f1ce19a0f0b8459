/*
 * Hides an object as it is created unless firstTimeIn finds its scene and object name, joined as
 * one key, new.
 */
#include "engine/ui/FirstVisitOnly.h"

#include "engine/core/FirstTime.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void FirstVisitOnly::onCreate() {
    if (!firstTimeIn(world(), "visit\n" + world().sceneName() + '\n' + object().name()))
        object().setActive(false);
}

}  // namespace dash
