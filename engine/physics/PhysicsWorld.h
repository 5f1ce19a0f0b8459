#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"

namespace dash {

class BoxCollider;
class ColliderBody;
class Object;
class RigidBody;

/// Rigid-body physics for one world on Bullet: the world's fixed steps of game time, game moves and
/// physics moves reconciled around each step, and the step's new touches reported to the world.
class PhysicsWorld : public WorldSystem {
public:
    /// A contact point this close makes a new touch; a touching pair stays so while Bullet keeps any point,
    /// so that a body at rest does not flicker in and out of contact.
    static constexpr float kTouchDistance = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    SystemPhase phase() const override { return SystemPhase::Physics; }
    void simulate(World& world, float gameDeltaSeconds) override;
    void fixedStep(World& world) override;
    void sceneLoaded(World& world) override;

    /// Physics steps run so far.
    std::uint64_t steps() const { return steps_; }
    /// Colliders taking part now (live ones only).
    std::size_t colliderCount() const { return bodies_.size() - holes_; }
    glm::vec3 gravity() const;

    // ---- used by BoxCollider and RigidBody
    /// A collider joined an object; unless it is a copy it fits its model before the next step.
    void colliderAttached(BoxCollider& collider);
    /// The collider's enabled flag or its object's activation changed.
    void colliderLiveChanged(BoxCollider& collider, bool live);
    /// Size, centre or trigger flag changed: the Bullet side is made again at once.
    void colliderChanged(BoxCollider& collider);
    void colliderDetached(BoxCollider& collider);
    /// The collider was sized by hand: no automatic fit.
    void cancelFit(const BoxCollider& collider);
    /// A rigid body appeared, went, or changed between dynamic and kinematic.
    void rigidBodyChanged(RigidBody& rigidBody);
    /// Mass, gravity switch, drag or rotation lock changed.
    void rigidBodySettingsChanged(RigidBody& rigidBody);

private:
    struct Scene;
    struct PendingFit {
        BoxCollider* collider;
        std::uint64_t frame;
    };

    void followObjects();
    void reportEntries(World& world);

    void fitPending();
    void insert(BoxCollider& collider);
    void remove(BoxCollider& collider);
    void rebuild(BoxCollider& collider, RigidBody* rigidBody);
    void refreshObject(Object& object);
    static RigidBody* liveRigidBody(const Object& object);
    void bind(RigidBody& rigidBody, ColliderBody& body);
    void addToBullet(ColliderBody& body);
    void removeFromBullet(ColliderBody& body);
    void wakeTouching(const std::vector<ColliderBody*>& moved);
    void closeHoles();

    std::unique_ptr<Scene> scene_;
    // In insertion order, which keeps steps repeatable. A body that leaves leaves a hole, closed
    // before the next step, so that unloading many is linear.
    std::vector<std::unique_ptr<ColliderBody>> bodies_;
    std::size_t holes_ = 0;
    std::vector<PendingFit> pendingFits_;
    ContactTracker contacts_;
    std::uint64_t steps_ = 0;
};

}  // namespace dash
