#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Colour.h"
#include "engine/look/Library.h"

namespace dash {

/// One pose of a clip at a time: offsets from the object's own placement, and optionally a colour.
struct AnimationKey {
    float time = 0.f;
    /// Added to the local position.
    glm::vec3 position{0.f};
    /// Euler angles in degrees, turned in the object's own axes.
    glm::vec3 rotation{0.f};
    /// Multiplies the local scale.
    glm::vec3 scale{1.f};
    /// Given to the object's mesh renderer when set.
    std::optional<Colour> colour;

    friend bool operator==(const AnimationKey&, const AnimationKey&) = default;
};

/// A named list of keys in time order; the pose between two keys is blended linearly.
struct AnimationClip {
    std::string name;
    std::vector<AnimationKey> keys;
    bool loop = false;
    /// A clip that does not loop fades to this one when it ends (empty: it holds its last key).
    std::string next;

    /// The time of the last key.
    float length() const { return keys.empty() ? 0.f : keys.back().time; }

    friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

/// Every clip a game's content declares, by name; animation players take theirs from it.
using AnimationLibrary = Library<AnimationClip>;

}  // namespace dash
