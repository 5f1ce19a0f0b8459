#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Registration.h"

namespace dash {

/// Keeps its object at another object's position (plus an offset in world axes), late in every frame: a
/// look that belongs to a character but is shown and hidden with something else.
class Follow : public Behaviour {
    DASH_COMPONENT(Follow, Behaviour)

    ObjectRef target;
    glm::vec3 offset{0.f};

    static void describe(Fields<Follow>& f) { f("target", &Follow::target)("offset", &Follow::offset); }

protected:
    void onEnable() override { onLateFrame(); }
    void onLateFrame() override;
};

}  // namespace dash
