/*
 * Runs boxes in a bare Bullet world and reports which pairs began to overlap in each step. Adding
 * a box makes a shape and a body under one index, and the body carries that index so contact
 * manifolds can be traced back to it. Forces and placements given between steps take effect in the
 * next one, which ends by comparing its touching pairs with those of the step before.
 */
#include "engine/physics/BulletBaseline.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace dash {

struct BulletBaseline::Scene {
    BulletScene bullet;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // by index; null once removed
    std::vector<std::size_t> freeIndices;
};

BulletBaseline::BulletBaseline(const std::vector<Box>& boxes) : scene_(std::make_unique<Scene>()) {
    for (const Box& box : boxes)
        add(box);
}

// Bodies leave the world first, because the members declared after it, bodies included, are
// destroyed before it.
BulletBaseline::~BulletBaseline() {
    for (const auto& body : scene_->bodies)
        if (body) scene_->bullet.world.removeRigidBody(body.get());
}

std::size_t BulletBaseline::add(const Box& box) {
    auto shape = std::make_unique<btBoxShape>(toBullet(box.size * 0.5f));
    const float mass = box.dynamic ? box.mass : 0.f;
    btVector3 inertia(0.f, 0.f, 0.f);
    if (box.dynamic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBullet(box.position));
    auto body = std::make_unique<btRigidBody>(info);
    int flags = body->getCollisionFlags();
    if (box.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (box.kinematic) {
        // Bullet marks a body of zero mass static, so that flag must go before the kinematic one
        // is set.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    body->setCollisionFlags(flags);
    if (box.dynamic && !box.gravity) {
        // Set before the body is added, since addRigidBody gives the world's gravity to a
        // non-static body without this flag.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0.f, 0.f, 0.f));
    }
    if (box.group >= 0 || box.mask >= 0)
        scene_->bullet.world.addRigidBody(body.get(), box.group, box.mask);
    else
        scene_->bullet.world.addRigidBody(body.get());

    std::size_t index = scene_->bodies.size();
    // The last index freed is reused first: after removing 1 and then 3, the next box gets 3.
    if (!scene_->freeIndices.empty()) {
        index = scene_->freeIndices.back();
        scene_->freeIndices.pop_back();
    } else {
        scene_->bodies.emplace_back();
        scene_->shapes.emplace_back();
    }
    body->setUserIndex(static_cast<int>(index));
    scene_->bodies[index] = std::move(body);
    scene_->shapes[index] = std::move(shape);
    return index;
}

void BulletBaseline::remove(std::size_t index) {
    auto& body = scene_->bodies.at(index);
    if (!body) return;
    scene_->bullet.world.removeRigidBody(body.get());
    body.reset();
    scene_->shapes[index].reset();
    scene_->freeIndices.push_back(index);
    // The index may be reused, and a pair left here would hide the new box's first touch.
    std::erase_if(touching_,
                  [index](const auto& pair) { return pair.first == index || pair.second == index; });
}

void BulletBaseline::place(std::size_t index, const glm::vec3& position, const glm::quat& rotation) {
    scene_->bodies.at(index)->setWorldTransform(btTransform(toBullet(rotation), toBullet(position)));
}

void BulletBaseline::push(std::size_t index, const glm::vec3& force) {
    scene_->bodies.at(index)->applyCentralForce(toBullet(force));
}

void BulletBaseline::step() {
    const auto step = static_cast<btScalar>(World::kFixedStep);
    // Zero substeps makes Bullet advance once by exactly the time given, with no remainder carried
    // over.
    scene_->bullet.world.stepSimulation(step, 0, step);
    findEntries();
}

void BulletBaseline::findEntries() {
    std::vector<std::pair<std::size_t, std::size_t>> now;
    btCollisionDispatcher& dispatcher = scene_->bullet.dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist while only the bounds overlap; without contact points it is no
        // touch.
        if (manifold->getNumContacts() == 0) continue;
        auto a = static_cast<std::size_t>(manifold->getBody0()->getUserIndex());
        auto b = static_cast<std::size_t>(manifold->getBody1()->getUserIndex());
        now.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    entered_.clear();
    // Both lists must be sorted. With (0,1), (0,2) before and (0,2), (1,2) now, only (1,2) is
    // entered.
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(entered_));
    touching_ = std::move(now);
}

glm::vec3 BulletBaseline::position(std::size_t index) const {
    return toGlm(scene_->bodies.at(index)->getWorldTransform().getOrigin());
}

}  // namespace dash
