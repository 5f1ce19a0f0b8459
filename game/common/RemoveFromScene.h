#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Removes its object, with its children, a set time of game time after start-up.
class RemoveFromScene : public Behaviour {
    DASH_COMPONENT(RemoveFromScene, Behaviour)

    /// Game seconds from start-up to removal; read when the wait begins, so a value written
    /// right after adding the behaviour at run time is the one used.
    float waitSeconds = 0.f;

    static void describe(Fields<RemoveFromScene>& f) { f("waitSeconds", &RemoveFromScene::waitSeconds); }

protected:
    void onStart() override;

private:
    Routine RemoveAfterTime();
    void RemoveObject();
};

}  // namespace dash
