#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

namespace dash {

class World;
class Object;
class Motion;

/// Where objects are drawn: their world placement, moved by the Motion on them and above them. The
/// motion's cycles and leans move on with the game's time once a frame, so a paused game stands still.
class DisplayedPlacement {
public:
    /// Once a frame, before any `of`.
    void begin(World& world);
    /// The drawn placement of `object` (its world matrix when nothing above it moves).
    const glm::mat4& of(const Object& object);
    /// Where a camera looks from and which way: its own motion only, never its carrier's (the view
    /// would sway with every step).
    void ofCamera(const Object& camera, glm::vec3& position, glm::quat& rotation);

private:
    // What a motion does to its object this frame: an offset in the parent's axes, a turn in its own.
    struct Pose {
        glm::vec3 offset{0.f};
        glm::quat turn{1.f, 0.f, 0.f, 0.f};
        float grow = 1.f;
    };
    Pose pose(const Motion& motion) const;
    void advance(Motion& motion, const Object& object);

    std::unordered_map<const Object*, glm::mat4> cache_;
    bool anyMotion_ = false;
    double time_ = 0;
    float deltaTime_ = 0.f;
};

}  // namespace dash
