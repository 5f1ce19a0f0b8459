#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/ObjectRef.h"

namespace dash {

class BoxCollider;
class Object;
class RigidBody;

/// How a collider moves: with its transform only, by physics, or with its transform while pushing bodies.
enum class Motion { Static, Dynamic, Kinematic };

/// The Bullet side of one live box collider: its shape and its collision object (a rigid body when the
/// object's rigid body rides on it). Only the physics bridge sees this.
class ColliderBody {
public:
    /// Bits of the Bullet object's second user index: what the pair filter needs without following pointers.
    static constexpr int kTriggerKind = 1;
    static constexpr int kDynamicKind = 2;
    /// A rigid body rides on the collider (dynamic or kinematic).
    static constexpr int kRigidKind = 4;

    ColliderBody(BoxCollider& collider, RigidBody* rigidBody);
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    BoxCollider& collider() const { return collider_; }
    Object& object() const { return object_; }
    ComponentId colliderId() const { return colliderId_; }
    RigidBody* rigidBody() const { return rigidBody_; }
    Motion motion() const { return motion_; }
    bool trigger() const { return trigger_; }
    btCollisionObject& body() const { return *body_; }
    /// The Bullet rigid body when the collider moves by physics or is kinematic, else nullptr.
    btRigidBody* rigid() const {
        return motion_ == Motion::Static ? nullptr : static_cast<btRigidBody*>(body_.get());
    }

    /// Makes the shape and the collision object again from the components (size, scale, flags).
    void build();
    /// Mass, gravity, drag and the rotation lock from the rigid body, on a live Bullet body.
    void applySettings(const btVector3& worldGravity);
    /// True when no placement from the object up to its root changed since this body last looked: then
    /// neither its scale nor its placement can have changed, and nothing need be worked out again.
    bool placementUnchanged() const;
    /// True when the object's scale changed since the shape was made (the shape must be rebuilt).
    bool scaleChanged() const;
    /// Follows the object's transform if game code moved it; returns true when it did.
    bool followObject();
    /// Writes a dynamic body's placement back to its object.
    void writeBack();
    /// The collider's own-axes centre offset in world scale.
    const glm::vec3& offset() const { return offset_; }

    /// Where the body sits in the physics world's list (kept by the physics world).
    std::size_t place = 0;
    /// Set only while the physics world wakes what touches the bodies that moved.
    bool waking = false;

private:
    btTransform placement(const glm::vec3& position, const glm::quat& rotation) const;
    void remember();

    BoxCollider& collider_;
    Object& object_;
    ComponentId colliderId_;
    RigidBody* rigidBody_;
    Motion motion_ = Motion::Static;
    bool trigger_ = false;
    std::unique_ptr<btBoxShape> shape_;
    std::unique_ptr<btCollisionObject> body_;
    glm::vec3 offset_{0.f};
    glm::vec3 scale_{1.f};
    // The object's world placement as physics last saw or wrote it: any other value means game code moved it.
    glm::vec3 seenPosition_{0.f};
    glm::quat seenRotation_{1.f, 0.f, 0.f, 0.f};
    std::uint64_t seenAt_ = 0;  // the placement clock when the two above were read
};

}  // namespace dash
