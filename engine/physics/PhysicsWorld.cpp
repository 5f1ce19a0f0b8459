#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/RigidBody.h"

namespace dash {

namespace {
ColliderBody* bodyOf(const btCollisionObject* object) {
    return static_cast<ColliderBody*>(object->getUserPointer());
}

bool sameTree(const Object& a, const Object& b) {
    for (const Object* at = &a; at; at = at->parent())
        if (at == &b) return true;
    for (const Object* at = &b; at; at = at->parent())
        if (at == &a) return true;
    return false;
}

// Which pairs Bullet should look at: colliders whose layers and masks let them meet; of those a pair
// needs a rigid body on one side (two colliders that move only with their objects report nothing to each
// other: a pickup placed inside a trigger or the ground is no entry), then anything against a trigger,
// and solids when one of them moves by physics. Colliders of one object and its children move as one
// and never touch each other. A crowd makes many boxes whose bounds overlap, so the cheapest tests come
// first: layers from the proxies themselves, then the kinds of body from the collision objects, and only
// then the object tree.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
            return false;
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const int kinds = a->getUserIndex2() | b->getUserIndex2();
        if ((kinds & ColliderBody::kRigidKind) == 0) return false;
        if ((kinds & (ColliderBody::kTriggerKind | ColliderBody::kDynamicKind)) == 0) return false;
        return !sameTree(bodyOf(a)->object(), bodyOf(b)->object());
    }
};

// The object's rigid body rides on its first live collider; the others are carried along with the object.
bool firstLiveCollider(const Object& object, const BoxCollider& collider, const BoxCollider* joining) {
    for (const auto& component : object.components()) {
        const auto* each = dynamic_cast<const BoxCollider*>(component.get());
        if (each && (each->inPhysics() || each == joining)) return each == &collider;
    }
    return false;
}
}  // namespace

RigidBody* PhysicsWorld::liveRigidBody(const Object& object) {
    RigidBody* rigidBody = object.get<RigidBody>();
    if (!rigidBody || rigidBody->detached_ || !rigidBody->enabled()) return nullptr;
    if (!object.alive() || !object.activeInHierarchy()) return nullptr;
    return rigidBody;
}

struct PhysicsWorld::Scene {
    BulletScene bullet;
    PairFilter filter;
};

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<Scene>()) {
    scene_->bullet.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&scene_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world walks its objects when it goes: they must leave it first.
    for (const auto& body : bodies_) {
        if (!body) continue;
        body->collider().body_ = nullptr;
        if (RigidBody* rigidBody = body->rigidBody()) rigidBody->carrier_ = nullptr;
        removeFromBullet(*body);
    }
    bodies_.clear();
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(scene_->bullet.world.getGravity());
}

// ---------------------------------------------------------------- the frame

void PhysicsWorld::simulate(World& /*world*/, float /*gameDeltaSeconds*/) {
    fitPending();  // also at time scale 0: a box fits its model before anything meets it
}

void PhysicsWorld::sceneLoaded(World& world) {
    // Colliders that joined in this frame's first step came with the scene: their sizes are authored.
    std::erase_if(pendingFits_, [&](const PendingFit& fit) { return fit.frame == world.frame(); });
    fitPending();
    // The load's boxes enter the tree with the load, not in whatever uses physics next.
    scene_->bullet.broadphase.settle();
}

void PhysicsWorld::fixedStep(World& world) {
    closeHoles();
    followObjects();
    const auto step = static_cast<btScalar>(World::kFixedStep);
    scene_->bullet.world.stepSimulation(step, 0, step);
    ++steps_;
    for (const auto& body : bodies_)
        if (body) body->writeBack();
    reportEntries(world);
}

void PhysicsWorld::followObjects() {
    std::vector<ColliderBody*> moved;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        ColliderBody* body = bodies_[i].get();
        // Most colliders sit still: one look up their chain of placements says so, without working out
        // where they are.
        if (body->placementUnchanged()) {
            // neither rebuilt nor followed
        } else if (body->scaleChanged()) {
            rebuild(body->collider(), body->rigidBody());
            body = bodies_[i].get();
            if (body->motion() == Motion::Static) moved.push_back(body);
        } else if (body->followObject() && body->motion() == Motion::Static) {
            moved.push_back(body);
        }
        RigidBody* rigidBody = body->rigidBody();
        if (!rigidBody) continue;
        const glm::vec3 force = rigidBody->pendingForce_;
        rigidBody->pendingForce_ = glm::vec3(0.f);
        if (body->motion() == Motion::Dynamic && force != glm::vec3(0.f)) {
            body->rigid()->applyCentralForce(toBullet(force));
            body->rigid()->activate(true);
        }
    }
    if (!moved.empty()) wakeTouching(moved);
}

// Bullet leaves a sleeping body where it is when what it rests on moves or goes: wake it. The moved bodies
// are marked rather than looked for in the list at each manifold: a crowd's hit boxes move by thousands.
void PhysicsWorld::wakeTouching(const std::vector<ColliderBody*>& moved) {
    btCollisionDispatcher& dispatcher = scene_->bullet.dispatcher;
    for (ColliderBody* body : moved)
        body->waking = true;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const bool first = bodyOf(manifold->getBody0())->waking;
        const bool second = bodyOf(manifold->getBody1())->waking;
        if (first) const_cast<btCollisionObject*>(manifold->getBody1())->activate(true);
        if (second) const_cast<btCollisionObject*>(manifold->getBody0())->activate(true);
    }
    for (ColliderBody* body : moved)
        body->waking = false;
}

void PhysicsWorld::reportEntries(World& world) {
    struct Touch {
        ColliderPair pair;
        const ColliderBody* first;
        const ColliderBody* second;
    };
    std::vector<Touch> touches;
    btCollisionDispatcher& dispatcher = scene_->bullet.dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const ColliderBody* a = bodyOf(manifold->getBody0());
        const ColliderBody* b = bodyOf(manifold->getBody1());
        const ColliderPair pair = ColliderPair::of(a->colliderId(), b->colliderId());
        bool close = false;
        for (int p = 0; p < points && !close; ++p)
            close = manifold->getContactPoint(p).getDistance() <= kTouchDistance;
        if (!close && !contacts_.wasTouching(pair)) continue;
        if (a->colliderId() != pair.low) std::swap(a, b);
        touches.push_back({pair, a, b});
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.pair < y.pair; });
    touches.erase(std::unique(touches.begin(), touches.end(),
                              [](const Touch& x, const Touch& y) { return x.pair == y.pair; }),
                  touches.end());

    std::vector<ColliderPair> touching;
    touching.reserve(touches.size());
    for (const Touch& touch : touches) {
        touching.push_back(touch.pair);
        if (contacts_.wasTouching(touch.pair)) continue;
        const Object& first = touch.first->object();
        const Object& second = touch.second->object();
        world.reportContact({first.ref(), touch.pair.low, first.tag(), second.ref(), touch.pair.high,
                             second.tag(), touch.first->trigger() || touch.second->trigger()});
    }
    contacts_.replace(std::move(touching));
}

// ---------------------------------------------------------------- colliders and bodies

void PhysicsWorld::colliderAttached(BoxCollider& collider) {
    if (!collider.copied_) pendingFits_.push_back({&collider, collider.world().frame()});
    collider.copied_ = false;
}

void PhysicsWorld::cancelFit(const BoxCollider& collider) {
    std::erase_if(pendingFits_, [&](const PendingFit& fit) { return fit.collider == &collider; });
}

void PhysicsWorld::fitPending() {
    std::vector<PendingFit> fits;
    fits.swap(pendingFits_);
    for (const PendingFit& fit : fits)
        fit.collider->fit(false);
}

void PhysicsWorld::colliderLiveChanged(BoxCollider& collider, bool live) {
    if (live == (collider.body_ != nullptr)) return;
    if (live)
        insert(collider);
    else
        remove(collider);
    refreshObject(collider.object());
}

void PhysicsWorld::colliderChanged(BoxCollider& collider) {
    if (collider.body_) rebuild(collider, collider.body_->rigidBody());
}

void PhysicsWorld::colliderDetached(BoxCollider& collider) {
    cancelFit(collider);
    if (collider.body_) remove(collider);
    if (collider.object().alive()) refreshObject(collider.object());
}

void PhysicsWorld::rigidBodyChanged(RigidBody& rigidBody) {
    // A destroyed object's colliders leave by themselves.
    if (rigidBody.object().alive()) refreshObject(rigidBody.object());
}

void PhysicsWorld::rigidBodySettingsChanged(RigidBody& rigidBody) {
    if (rigidBody.carrier_) rigidBody.carrier_->applySettings(scene_->bullet.world.getGravity());
}

void PhysicsWorld::insert(BoxCollider& collider) {
    Object& object = collider.object();
    RigidBody* rigidBody = firstLiveCollider(object, collider, &collider) ? liveRigidBody(object) : nullptr;
    auto body = std::make_unique<ColliderBody>(collider, rigidBody);
    body->build();
    body->applySettings(scene_->bullet.world.getGravity());
    addToBullet(*body);
    collider.body_ = body.get();
    body->place = bodies_.size();
    bodies_.push_back(std::move(body));
    if (rigidBody) bind(*rigidBody, *collider.body_);
}

void PhysicsWorld::remove(BoxCollider& collider) {
    ColliderBody* body = collider.body_;
    wakeTouching({body});
    contacts_.forget(collider.id());
    if (RigidBody* rigidBody = body->rigidBody()) {
        // The rigid body outlives its collider: it keeps its velocity for when it has one again.
        if (body->motion() == Motion::Dynamic) {
            rigidBody->pendingVelocity_ = toGlm(body->rigid()->getLinearVelocity());
            rigidBody->hasPendingVelocity_ = true;
        }
        rigidBody->carrier_ = nullptr;
    }
    removeFromBullet(*body);
    collider.body_ = nullptr;
    bodies_[body->place].reset();
    ++holes_;
}

void PhysicsWorld::rebuild(BoxCollider& collider, RigidBody* rigidBody) {
    ColliderBody* old = collider.body_;
    const bool wasDynamic = old->motion() == Motion::Dynamic;
    const btVector3 linear = wasDynamic ? old->rigid()->getLinearVelocity() : btVector3(0.f, 0.f, 0.f);
    const btVector3 angular = wasDynamic ? old->rigid()->getAngularVelocity() : btVector3(0.f, 0.f, 0.f);
    if (RigidBody* previous = old->rigidBody()) previous->carrier_ = nullptr;
    removeFromBullet(*old);

    auto body = std::make_unique<ColliderBody>(collider, rigidBody);
    body->build();
    body->applySettings(scene_->bullet.world.getGravity());
    if (wasDynamic && body->motion() == Motion::Dynamic) {
        body->rigid()->setLinearVelocity(linear);
        body->rigid()->setAngularVelocity(angular);
    }
    addToBullet(*body);
    collider.body_ = body.get();
    body->place = old->place;
    bodies_[old->place] = std::move(body);  // same place in the order
    if (rigidBody) bind(*rigidBody, *collider.body_);
}

void PhysicsWorld::refreshObject(Object& object) {
    RigidBody* rigidBody = liveRigidBody(object);
    bool first = true;
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        auto* collider = dynamic_cast<BoxCollider*>(object.components()[i].get());
        if (!collider || !collider->body_) continue;
        RigidBody* wanted = first ? rigidBody : nullptr;
        first = false;
        const Motion motion = !wanted                 ? Motion::Static
                              : wanted->isKinematic() ? Motion::Kinematic
                                                      : Motion::Dynamic;
        if (collider->body_->rigidBody() != wanted || collider->body_->motion() != motion)
            rebuild(*collider, wanted);
    }
}

void PhysicsWorld::bind(RigidBody& rigidBody, ColliderBody& body) {
    rigidBody.carrier_ = &body;
    btRigidBody* rigid = body.rigid();
    if (body.motion() != Motion::Dynamic) return;
    if (rigidBody.hasPendingVelocity_) rigid->setLinearVelocity(toBullet(rigidBody.pendingVelocity_));
    if (rigidBody.pendingImpulse_ != glm::vec3(0.f))
        rigid->applyCentralImpulse(toBullet(rigidBody.pendingImpulse_));
    rigidBody.hasPendingVelocity_ = false;
    rigidBody.pendingImpulse_ = glm::vec3(0.f);
    rigid->activate(true);
}

void PhysicsWorld::addToBullet(ColliderBody& body) {
    // Bullet's group and mask carry the collider's layer and mask, for the pair filter to read first.
    const BoxCollider& collider = body.collider();
    const auto group = static_cast<int>(1u << static_cast<unsigned>(collider.layer()));
    const int mask = collider.mask();
    if (btRigidBody* rigid = body.rigid())
        scene_->bullet.world.addRigidBody(rigid, group, mask);
    else
        scene_->bullet.world.addCollisionObject(&body.body(), group, mask);
}

void PhysicsWorld::removeFromBullet(ColliderBody& body) {
    if (btRigidBody* rigid = body.rigid())
        scene_->bullet.world.removeRigidBody(rigid);
    else
        scene_->bullet.world.removeCollisionObject(&body.body());
}

void PhysicsWorld::closeHoles() {
    if (holes_ == 0) return;
    std::erase_if(bodies_, [](const auto& body) { return body == nullptr; });
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->place = i;
    holes_ = 0;
}

}  // namespace dash
