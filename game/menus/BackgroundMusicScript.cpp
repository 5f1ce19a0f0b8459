#include "game/menus/BackgroundMusicScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

BackgroundMusicScript* BackgroundMusicScript::Instance(const World& world) {
    return static_cast<BackgroundMusicScript*>(world.instance(kClassName));
}

void BackgroundMusicScript::onCreate() {
    // The world keeps a handle, not a pointer: a destroyed first copy counts as absent, so a later
    // one takes over.
    if (BackgroundMusicScript* current = Instance(world()); current && current != this) {
        world().destroy(object());
        return;
    }
    world().setInstance(kClassName, this);
    world().persist(object());
}

void BackgroundMusicScript::onDestroy() {
    if (Instance(world()) == this) world().setInstance(kClassName, nullptr);
}

}  // namespace dash
