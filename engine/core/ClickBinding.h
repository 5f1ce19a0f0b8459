#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace dash {

/// What a button does when clicked: call a public operation of a component with an argument,
/// or (with no component and the operation "SetActive") show or hide an object.
struct ClickBinding {
    static constexpr const char* kSetActive = "SetActive";

    ComponentRefBase target;
    std::string operation;
    Argument argument;

    /// Runs the binding; a target that is gone or lacks the operation is reported in the log.
    void invoke() const;
};

}  // namespace dash
