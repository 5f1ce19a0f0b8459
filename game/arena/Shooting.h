#pragma once

#include "engine/audio/SoundSource.h"
#include "engine/core/Registration.h"

namespace dash {

/// The character's gun: each call of Shoot fires a pair of bullets, from the left and the right start
/// point, both pointing the way the character faces.
class Shooting : public Behaviour {
    DASH_COMPONENT(Shooting, Behaviour)

    /// Where the left bullet starts; only its world position is read.
    ObjectRef leftBulletStartPoint;
    /// Where the right bullet starts.
    ObjectRef rightBulletStartPoint;
    /// Played once when the arena starts.
    Ref<SoundSource> reloadSound;
    /// The character; only its world rotation is read.
    ObjectRef mainCharacterTransform;
    /// The bullet copied for every shot.
    ObjectRef bulletTemplate;

    static void describe(Fields<Shooting>& f) {
        f("leftBulletStartPoint", &Shooting::leftBulletStartPoint)(
            "rightBulletStartPoint", &Shooting::rightBulletStartPoint)("reloadSound", &Shooting::reloadSound)(
            "mainCharacterTransform", &Shooting::mainCharacterTransform)("bulletTemplate",
                                                                         &Shooting::bulletTemplate);
        f.op("Shoot", &Shooting::Shoot);
    }

    /// Fires one pair: two bullets, left first, parallel along the character's facing.
    void Shoot();

protected:
    void onStart() override;
};

}  // namespace dash
