#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Colour.h"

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
};

/// Every clip the game's scenes declare, by name; animation players take theirs from it.
class AnimationLibrary {
public:
    static AnimationLibrary& instance();

    void add(AnimationClip clip) { clips_[clip.name] = std::move(clip); }
    /// The clip of that name, or nullptr.
    const AnimationClip* find(std::string_view name) const;

private:
    std::map<std::string, AnimationClip, std::less<>> clips_;
};

}  // namespace dash
