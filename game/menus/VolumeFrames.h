#pragma once

#include "engine/core/Registration.h"
#include "game/menus/ChangeVolume.h"

namespace dash {

/// Marks the volume control's level that is nearest the volume it applies: the panel shows what the
/// player hears, also when the music was set on an earlier visit.
class VolumeFrames : public Behaviour {
    DASH_COMPONENT(VolumeFrames, Behaviour)

    Ref<ChangeVolume> volume;
    /// The frames of the three levels, and the volume each level's control passes.
    ObjectRef lowFrame;
    ObjectRef midFrame;
    ObjectRef highFrame;
    float lowVolume = 0.05f;
    float midVolume = 0.3f;
    float highVolume = 0.8f;

    static void describe(Fields<VolumeFrames>& f) {
        f("volume", &VolumeFrames::volume)("lowFrame", &VolumeFrames::lowFrame)(
            "midFrame", &VolumeFrames::midFrame)("highFrame", &VolumeFrames::highFrame)(
            "lowVolume", &VolumeFrames::lowVolume)("midVolume", &VolumeFrames::midVolume)(
            "highVolume", &VolumeFrames::highVolume);
    }

protected:
    void onLateFrame() override;
};

}  // namespace dash
