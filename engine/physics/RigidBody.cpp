/*
 * Keeps the authored settings of a rigid body and routes its motion to Bullet. Changed settings go
 * through the PhysicsWorld, which retunes the Bullet body or makes it again. Velocity and impulses
 * reach the carrier's body at once while that body is dynamic; otherwise they wait in pending
 * fields that PhysicsWorld::bind hands over, or are dropped. Forces always wait for the next
 * physics step.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace dash {

RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      pushes_(other.pushes_),
      drag_(other.drag_),
      freezeRotation_(other.freezeRotation_) {}

void RigidBody::setMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negative masses.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        if (attached())
            world().log("rigid body of " + object().name() + ": a mass must be above 0, not " +
                        numberText(mass) + "; it stays " + numberText(mass_));
        return;
    }
    mass_ = mass;
    settingsChanged();
}

void RigidBody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (physics_) physics_->rigidBodyChanged(*this);
}

void RigidBody::setPushes(bool pushes) {
    if (pushes == pushes_) return;
    pushes_ = pushes;
    if (physics_ && carrier_) physics_->colliderChanged(carrier_->collider());
}

void RigidBody::setDrag(float drag) {
    drag_ = drag;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    settingsChanged();
}

void RigidBody::settingsChanged() {
    if (physics_) physics_->rigidBodySettingsChanged(*this);
}

glm::vec3 RigidBody::velocity() const {
    if (carrier_ && carrier_->rigid()) return toGlm(carrier_->rigid()->getLinearVelocity());
    return hasPendingVelocity_ ? pendingVelocity_ : glm::vec3(0.f);
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    if (carrier_ && carrier_->motion() == Motion::Dynamic) {
        carrier_->rigid()->setLinearVelocity(toBullet(velocity));
        carrier_->rigid()->activate(true);
        return;
    }
    // The latest call wins here, while waiting impulses add up; bind sets this velocity first and
    // then applies them on top.
    pendingVelocity_ = velocity;
    hasPendingVelocity_ = true;
}

void RigidBody::addForce(const glm::vec3& force, Space space) {
    // Turned to world space now, so a later turn of the object does not turn the force. Two calls
    // of (10, 0, 0) before a step apply (20, 0, 0); a kinematic body's sum is cleared unused.
    pendingForce_ += toWorld(force, space);
}

void RigidBody::addImpulse(const glm::vec3& impulse, Space space) {
    const glm::vec3 worldImpulse = toWorld(impulse, space);
    if (carrier_ && carrier_->motion() == Motion::Dynamic) {
        carrier_->rigid()->applyCentralImpulse(toBullet(worldImpulse));
        carrier_->rigid()->activate(true);
        return;
    }
    if (!carrier_) pendingImpulse_ += worldImpulse;  // a kinematic body takes no impulse
}

glm::vec3 RigidBody::toWorld(const glm::vec3& vector, Space space) const {
    if (space == Space::World || !attached()) return vector;
    return object().transform().rotation() * vector;
}

void RigidBody::onAttached() {
    physics_ = &world().service<PhysicsWorld>();
    physics_->rigidBodyChanged(*this);
}

void RigidBody::onDetached() {
    // Must be set before the call below: liveRigidBody then passes over this component, and the
    // collider that carried it is rebuilt as static.
    detached_ = true;
    if (physics_) physics_->rigidBodyChanged(*this);
    physics_ = nullptr;
}

void RigidBody::onLiveChanged(bool /*live*/) {
    if (physics_) physics_->rigidBodyChanged(*this);
}

}  // namespace dash
