#include "game/menus/ChangeVolume.h"

namespace dash {

void ChangeVolume::AdjustVolume(float volume) {
    musicVolume = volume;
}

// The sound source clamps to 0..1, so an out-of-range value from a control cannot over-drive it.
void ChangeVolume::onFrame() {
    audioSource->setVolume(musicVolume);
}

}  // namespace dash
