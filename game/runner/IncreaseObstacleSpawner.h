#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Shortens the obstacle spawner's interval whenever something passes through this trigger,
/// down to a floor that the single-precision steps decide.
class IncreaseObstacleSpawner : public Behaviour {
    DASH_COMPONENT(IncreaseObstacleSpawner, Behaviour)

protected:
    void onStart() override;
    void onTriggerEntry(const Contact& contact) override;

private:
    ObjectRef obstacleManager;
};

}  // namespace dash
