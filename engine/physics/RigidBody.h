#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Registration.h"
#include "engine/core/Transform.h"

namespace dash {

class ColliderBody;
class PhysicsWorld;

/// Makes an object move by physics: mass, gravity, forces and impulses. Needs a collider on the
/// same object to touch anything.
class RigidBody : public Component {
    DASH_COMPONENT(RigidBody, Component)

    RigidBody() = default;
    /// A copy takes the authored fields (mass, gravity, kinematic, pushing, drag, rotation lock), never
    /// motion or Bullet state.
    RigidBody(const RigidBody& other);

    static void describe(Fields<RigidBody>& f) {
        f("mass", &RigidBody::mass_)("useGravity", &RigidBody::useGravity_)(
            "isKinematic", &RigidBody::isKinematic_)("pushes", &RigidBody::pushes_)(
            "drag", &RigidBody::drag_)("freezeRotation", &RigidBody::freezeRotation_);
    }

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    /// A kinematic body is moved by its transform only and pushes others.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    /// Whether a kinematic body shoves and wakes the dynamic bodies it moves into. Without it the body
    /// passes through them and its touches are still reported as collisions.
    bool pushes() const { return pushes_; }
    void setPushes(bool pushes);
    float drag() const { return drag_; }
    /// Drag slows the body by 1 / (1 + drag * step) in each physics step.
    void setDrag(float drag);
    /// A body with its rotation locked never turns by physics.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    /// A continuous force, applied over the next physics step (forces of several frames add up).
    void addForce(const glm::vec3& force, Space space = Space::World);
    /// An instant change of momentum.
    void addImpulse(const glm::vec3& impulse, Space space = Space::World);

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;

    glm::vec3 toWorld(const glm::vec3& vector, Space space) const;
    void settingsChanged();

    float mass_ = 1.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool pushes_ = true;
    float drag_ = 0.f;
    bool freezeRotation_ = false;

    PhysicsWorld* physics_ = nullptr;
    // The collider whose Bullet body this rigid body drives; none until the object has a live collider.
    ColliderBody* carrier_ = nullptr;
    bool detached_ = false;
    // Kept until the next step (forces) or until the body joins the physics world (impulses, velocity).
    glm::vec3 pendingForce_{0.f};
    glm::vec3 pendingImpulse_{0.f};
    glm::vec3 pendingVelocity_{0.f};
    bool hasPendingVelocity_ = false;
};

}  // namespace dash
