#include "engine/physics/RigidBody.h"

namespace dash {

void RigidBody::setMass(float mass) { mass_ = mass; }
void RigidBody::setUseGravity(bool useGravity) { useGravity_ = useGravity; }
void RigidBody::setKinematic(bool kinematic) { isKinematic_ = kinematic; }
glm::vec3 RigidBody::velocity() const { return glm::vec3(0.f); }
void RigidBody::setVelocity(const glm::vec3&) {}
void RigidBody::addForce(const glm::vec3&, Space) {}
void RigidBody::addImpulse(const glm::vec3&, Space) {}
void RigidBody::onAttached() {}
void RigidBody::onDetached() {}
void RigidBody::onLiveChanged(bool) {}

}  // namespace dash
