#include "game/menus/BackgroundMusicScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {
// The world keeps a handle, not a pointer: a destroyed first copy counts as absent, so a later one
// takes over.
struct KeptMusic {
    Ref<BackgroundMusicScript> playing;
};
}  // namespace

BackgroundMusicScript* BackgroundMusicScript::Instance(const World& world) {
    const KeptMusic* kept = world.findService<KeptMusic>();
    return kept ? kept->playing.get() : nullptr;
}

void BackgroundMusicScript::onCreate() {
    if (BackgroundMusicScript* current = Instance(world()); current && current != this) {
        world().destroy(object());
        return;
    }
    world().service<KeptMusic>().playing = Ref<BackgroundMusicScript>(*this);
    world().persist(object());
}

void BackgroundMusicScript::onDestroy() {
    if (Instance(world()) == this) world().service<KeptMusic>().playing = {};
}

}  // namespace dash
