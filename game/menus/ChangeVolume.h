#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"

namespace dash {

/// Drives a sound source's volume from a control; the volume is not saved. It starts at the volume
/// the source plays at, so that opening the settings never changes what the player hears. When that
/// source is gone (the menu's own music copy, which removes itself on later visits) it drives the
/// music that plays.
class ChangeVolume : public Behaviour {
    DASH_COMPONENT(ChangeVolume, Behaviour)

    Ref<SoundSource> audioSource;

    static void describe(Fields<ChangeVolume>& f) {
        f("audioSource", &ChangeVolume::audioSource);
        f.op("AdjustVolume", &ChangeVolume::AdjustVolume);
    }

    /// Takes the volume a control passes; applied from the next frame on.
    void AdjustVolume(float volume);
    /// The volume applied every frame.
    float volume() const { return musicVolume; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// The source driven: `audioSource`, or the music that plays once that is gone.
    SoundSource* driven();

    float musicVolume = 0.05f;
};

}  // namespace dash
