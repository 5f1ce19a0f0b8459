#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Moves the ground 1000 units ahead whenever something passes through this trigger, so the
/// track never runs out.
class GroundForwardMover : public Behaviour {
    DASH_COMPONENT(GroundForwardMover, Behaviour)

protected:
    void onStart() override;
    void onTriggerEntry(const Contact& contact) override;

private:
    ObjectRef ground;
};

}  // namespace dash
