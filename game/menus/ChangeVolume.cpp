#include "game/menus/ChangeVolume.h"

#include "engine/core/Object.h"
#include "game/menus/BackgroundMusicScript.h"

namespace dash {

void ChangeVolume::AdjustVolume(float volume) {
    musicVolume = volume;
}

// The sound source clamps to 0..1, so an out-of-range value from a control cannot over-drive it.
void ChangeVolume::onFrame() {
    // On every visit after the first the scene's own music copy removes itself at creation: the
    // control then drives the music that plays, not a gone copy.
    if (!audioSource.alive())
        if (BackgroundMusicScript* music = BackgroundMusicScript::Instance(world()))
            if (SoundSource* playing = music->object().get<SoundSource>())
                audioSource = Ref<SoundSource>(*playing);
    audioSource->setVolume(musicVolume);
}

}  // namespace dash
