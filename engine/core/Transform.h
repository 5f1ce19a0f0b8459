#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dash {

class Object;

/// Which axes a move or a turn is expressed in.
enum class Space { Self, World };

/// Where an object is: local position, rotation and scale under its parent. The track runs along
/// +z (forward), y is up and x is sideways (right). A placement that is not finite (an overflowing
/// speed, say) is refused: the object keeps its last one and the log says so once.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 position() const;
    void setPosition(const glm::vec3& worldPosition);
    glm::quat rotation() const;
    void setRotation(const glm::quat& worldRotation);
    /// World rotation as Euler angles in degrees, each in [0, 360); applied z, then x, then y.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& position);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& scale);
    /// The product of every scale from the root down to this object.
    glm::vec3 lossyScale() const;

    /// Moves by `offset` in the object's own axes (rotation only, scale ignored) or in world axes.
    void translate(const glm::vec3& offset, Space space = Space::Self);
    /// Turns by `degrees` about `axis`, an own axis or a world axis.
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns so that forward points at `target`, keeping world up as up.
    void lookAt(const glm::vec3& target);

    glm::vec3 forward() const { return rotation() * glm::vec3(0.f, 0.f, 1.f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }

    /// Local to world, for renderers and physics.
    glm::mat4 worldMatrix() const;

    /// A reading of the clock that every change of placement (or of parent) advances, in every world.
    static std::uint64_t placementClock();
    /// True when neither this placement nor any above it changed after the clock read `reading`: what
    /// was worked out from them then still holds, to the last bit.
    bool unchangedSince(std::uint64_t reading) const;
    /// Marks the placement changed (a new parent changes it without a new local placement).
    void touched();

    /// Euler angles in degrees (applied z, x, y) as a rotation.
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& rotation);

private:
    bool acceptable(bool finite);

    Object& owner_;
    bool reportedNonFinite_ = false;
    std::uint64_t changedAt_ = 0;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
};

}  // namespace dash
