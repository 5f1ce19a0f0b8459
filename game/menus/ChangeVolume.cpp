#include "game/menus/ChangeVolume.h"

#include "engine/core/Object.h"
#include "game/menus/BackgroundMusicScript.h"

namespace dash {

void ChangeVolume::AdjustVolume(float volume) {
    musicVolume = volume;
}

// The music outlives the scene, so the volume chosen on one visit is where the next visit starts, for
// the rest of the launch.
void ChangeVolume::onStart() {
    if (SoundSource* source = driven()) musicVolume = source->volume();
}

// The sound source clamps to 0..1, so an out-of-range value from a control cannot over-drive it.
void ChangeVolume::onFrame() {
    if (SoundSource* source = driven()) source->setVolume(musicVolume);
}

SoundSource* ChangeVolume::driven() {
    // On every visit after the first the scene's own music copy removes itself at creation: the
    // control then drives the music that plays, not a gone copy.
    if (!audioSource.alive())
        if (BackgroundMusicScript* music = BackgroundMusicScript::Instance(world()))
            if (SoundSource* playing = music->object().get<SoundSource>())
                audioSource = Ref<SoundSource>(*playing);
    return audioSource.get();
}

}  // namespace dash
