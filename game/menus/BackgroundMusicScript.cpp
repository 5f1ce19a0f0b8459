#include "game/menus/BackgroundMusicScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

BackgroundMusicScript* BackgroundMusicScript::Instance() {
    return instance.get();
}

void BackgroundMusicScript::onCreate() {
    // A handle, not a pointer: a destroyed first copy counts as absent, so a later one takes over.
    if (BackgroundMusicScript* current = instance.get(); current && current != this) {
        world().destroy(object());
        return;
    }
    instance = Ref<BackgroundMusicScript>(*this);
    world().persist(object());
}

void BackgroundMusicScript::onDestroy() {
    if (instance.get() == this) instance = {};
}

}  // namespace dash
