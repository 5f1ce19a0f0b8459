/*
 * Records each play and stop on the source itself, and passes it to the host's output only when
 * the object is in a world.
 */
#include "engine/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void SoundSource::play() {
    playing_ = true;
    ++playCount_;
    if (!attached() || !object().inWorld()) return;
    world().emit("sound.play", {{"object", object().name()}, {"clip", clip}});
    if (AudioOutput* output = audioOutputOf(world())) output->play(*this);
}

void SoundSource::stop() {
    playing_ = false;
    if (!attached() || !object().inWorld()) return;
    if (AudioOutput* output = audioOutputOf(world())) output->stop(*this);
}

void SoundSource::setVolume(float volume) {
    // NaN is caught first because std::clamp would let it through.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void SoundSource::onLiveChanged(bool live) {
    // Takes precedence over playOnStart, so a source with both flags plays once per showing, not
    // twice.
    if (live && playWhenShown) {
        play();
        return;
    }
    if (live && playOnStart && !startedOnce_) {
        startedOnce_ = true;
        play();
    }
}

}  // namespace dash
