#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// Keeps its object's look in its parent's material, so that a preview's hands wear the body's skin.
class WearParentMaterial : public Behaviour {
    DASH_COMPONENT(WearParentMaterial, Behaviour)

protected:
    // Late, after the parent's own behaviours have dressed it this frame.
    void onLateFrame() override;
};

}  // namespace dash
