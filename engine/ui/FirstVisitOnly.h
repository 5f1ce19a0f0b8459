#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Registration.h"

namespace dash {

/// Shows its object only the first time its scene is loaded while the program runs (a hint for a new
/// player); on every later load the object is hidden at once.
class FirstVisitOnly : public Behaviour {
    DASH_COMPONENT(FirstVisitOnly, Behaviour)

protected:
    void onCreate() override;
};

}  // namespace dash
