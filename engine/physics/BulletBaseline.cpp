#include "engine/physics/BulletBaseline.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace dash {

struct BulletBaseline::Scene {
    BulletScene bullet;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

BulletBaseline::BulletBaseline(const std::vector<Box>& boxes) : scene_(std::make_unique<Scene>()) {
    for (const Box& box : boxes) {
        auto shape = std::make_unique<btBoxShape>(toBullet(box.size * 0.5f));
        const float mass = box.dynamic ? 1.f : 0.f;
        btVector3 inertia(0.f, 0.f, 0.f);
        if (box.dynamic) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBullet(box.position));
        auto body = std::make_unique<btRigidBody>(info);
        if (box.trigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        scene_->bullet.world.addRigidBody(body.get());
        scene_->shapes.push_back(std::move(shape));
        scene_->bodies.push_back(std::move(body));
    }
}

BulletBaseline::~BulletBaseline() {
    for (const auto& body : scene_->bodies)
        scene_->bullet.world.removeRigidBody(body.get());
}

void BulletBaseline::step() {
    const auto step = static_cast<btScalar>(PhysicsWorld::kFixedStep);
    scene_->bullet.world.stepSimulation(step, 0, step);
}

glm::vec3 BulletBaseline::position(std::size_t index) const {
    return toGlm(scene_->bodies.at(index)->getWorldTransform().getOrigin());
}

}  // namespace dash
