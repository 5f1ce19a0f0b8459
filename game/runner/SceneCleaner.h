#pragma once

#include "engine/core/Registration.h"

namespace dash {

/// A marker the runner scene carries; it does nothing by itself.
class SceneCleaner : public Behaviour {
    DASH_COMPONENT(SceneCleaner, Behaviour)
};

}  // namespace dash
