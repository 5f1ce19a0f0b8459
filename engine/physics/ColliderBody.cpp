#include "engine/physics/ColliderBody.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace dash {

namespace {
// Bullet's box keeps its margin inside the half extents; a flat box (a plane's collider) still needs some.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinMass = 1e-4f;
constexpr float kAngularDrag = 0.05f;

// Drag d slows a body by 1 / (1 + d * step) in every step; Bullet damps by (1 - b) ^ seconds.
float dampingFor(float drag) {
    if (drag <= 0.f) return 0.f;
    const double step = World::kFixedStep;
    const double perSecond = std::pow(1.0 + static_cast<double>(drag) * step, -1.0 / step);
    return static_cast<float>(std::clamp(1.0 - perSecond, 0.0, 1.0));
}
}  // namespace

ColliderBody::ColliderBody(BoxCollider& collider, RigidBody* rigidBody)
    : collider_(collider), object_(collider.object()), colliderId_(collider.id()), rigidBody_(rigidBody) {}

void ColliderBody::build() {
    const Transform& transform = object_.transform();
    scale_ = transform.lossyScale();
    const glm::vec3 half = glm::max(glm::abs(collider_.size() * scale_) * 0.5f, glm::vec3(kMinHalfExtent));
    offset_ = collider_.center() * scale_;
    shape_ = std::make_unique<btBoxShape>(toBullet(half));
    shape_->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
    trigger_ = collider_.isTrigger();
    motion_ = !rigidBody_ ? Motion::Static : rigidBody_->isKinematic() ? Motion::Kinematic : Motion::Dynamic;

    remember();
    const btTransform start = placement(seenPosition_, seenRotation_);
    int flags = 0;
    if (motion_ == Motion::Static) {
        body_ = std::make_unique<btCollisionObject>();
        body_->setCollisionShape(shape_.get());
        body_->setWorldTransform(start);
        flags = body_->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape_.get());
        info.m_startWorldTransform = start;
        body_ = std::make_unique<btRigidBody>(info);
        flags = body_->getCollisionFlags();
        if (motion_ == Motion::Kinematic) {
            // Not static: Bullet then works out its velocity from our moves, so it pushes what it meets.
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
            body_->setActivationState(DISABLE_DEACTIVATION);
        }
    }
    // A kinematic body that does not push still makes contact points (its touches are reported), but the
    // solver ignores them, and Bullet wakes nothing for a body without contact response.
    const bool passesThrough = motion_ == Motion::Kinematic && !rigidBody_->pushes();
    if (trigger_ || passesThrough) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    body_->setUserPointer(this);
    body_->setUserIndex2((trigger_ ? kTriggerKind : 0) | (motion_ == Motion::Dynamic ? kDynamicKind : 0) |
                         (rigidBody_ ? kRigidKind : 0));
}

void ColliderBody::applySettings(const btVector3& worldGravity) {
    btRigidBody* body = rigid();
    if (!body || motion_ != Motion::Dynamic) return;
    const float mass = std::max(rigidBody_->mass(), kMinMass);
    btVector3 inertia(0.f, 0.f, 0.f);
    shape_->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    body->setDamping(dampingFor(rigidBody_->drag()), dampingFor(kAngularDrag));
    body->setAngularFactor(rigidBody_->freezeRotation() ? 0.f : 1.f);
    // Gravity after the mass: Bullet keeps gravity as a force.
    if (rigidBody_->useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(worldGravity);
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0.f, 0.f, 0.f));
    }
    body->activate(true);
}

bool ColliderBody::placementUnchanged() const {
    return object_.transform().unchangedSince(seenAt_);
}

bool ColliderBody::scaleChanged() const {
    return object_.transform().lossyScale() != scale_;
}

bool ColliderBody::followObject() {
    seenAt_ = Transform::placementClock();
    const Transform& transform = object_.transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    if (position == seenPosition_ && rotation == seenRotation_) return false;
    seenPosition_ = position;
    seenRotation_ = rotation;
    const btTransform placed = placement(position, rotation);
    body_->setWorldTransform(placed);
    if (motion_ == Motion::Dynamic) {
        // A teleport: the game's placement wins for this step and the body keeps its velocity.
        btRigidBody* body = rigid();
        body->setInterpolationWorldTransform(placed);
        body->activate(true);
    }
    return true;
}

void ColliderBody::writeBack() {
    btRigidBody* body = rigid();
    if (motion_ != Motion::Dynamic || !body->isActive()) return;
    const btTransform& placed = body->getWorldTransform();
    const glm::quat rotation = toGlm(placed.getRotation());
    Transform& transform = object_.transform();
    transform.setPosition(toGlm(placed.getOrigin()) - rotation * offset_);
    transform.setRotation(rotation);
    remember();
}

btTransform ColliderBody::placement(const glm::vec3& position, const glm::quat& rotation) const {
    return btTransform(toBullet(rotation), toBullet(position + rotation * offset_));
}

void ColliderBody::remember() {
    seenAt_ = Transform::placementClock();
    seenPosition_ = object_.transform().position();
    seenRotation_ = object_.transform().rotation();
}

}  // namespace dash
