/*
 * Runs the same scripted scene in a plain Bullet world and in a KeptBoundsWorld and demands
 * bit-for-bit equal results after each of 150 steps. Both tracks use the same broadphase class,
 * configuration and solver type, so a difference comes from the dynamics world. Each track applies
 * its scripted moves before stepping, and the comparison then walks boxes, overlapping pairs and
 * contact manifolds by index. The kept world's counters show that it really reuses bounds instead
 * of merely matching Bullet by working them all out again.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulkBroadphase.h"
#include "engine/physics/KeptBoundsWorld.h"

namespace dash {
namespace {

// A small track in Bullet alone: a ground, pickups in a row, a body moved by hand every step and one
// moved now and then, boxes that fall and come to rest, and boxes that jump, leave and join.
template <class DynamicsWorld>
struct Track {
    // The order of these members matters: the world holds pointers to the four above it, and the
    // boxes hold pointers to the shapes. Members are destroyed in reverse, so boxes go before
    // their shapes, and the world before what it uses.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    BulkBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;  // null once gone

    // The order of creation fixes the indexes that step() relies on: 0 is the ground, 1 to 30 the
    // pickups, 31 and 32 the bodies moved by hand, 33 to 37 the falling boxes.
    Track() {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        still({0.f, -0.5f, 20.f}, {9.f, 0.5f, 25.f});
        for (int i = 0; i < 30; ++i)
            still({static_cast<float>(i % 3) * 2.f - 2.f, 0.5f, static_cast<float>(i) * 1.5f},
                  {0.4f, 0.4f, 0.4f});
        moved({0.f, 0.6f, -1.f});
        moved({3.f, 0.6f, 10.f});
        for (int i = 0; i < 5; ++i)
            falling({static_cast<float>(i) - 2.f, 2.f + static_cast<float>(i), 4.f + static_cast<float>(i)});
    }
    // Boxes must leave the world while they still exist, because the world holds bare pointers to
    // them. Slots emptied during the run are skipped.
    ~Track() {
        for (const auto& box : boxes)
            if (box) remove(*box);
    }
    // The upcast gives null for a plain collision object, which picks the matching removal call
    // for each kind of box.
    void remove(btCollisionObject& box) {
        if (auto* body = btRigidBody::upcast(&box))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(&box);
    }
    btBoxShape& shape(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return *shapes.back();
    }
    void still(const btVector3& at, const btVector3& half) {
        auto box = std::make_unique<btCollisionObject>();
        box->setCollisionShape(&shape(half));
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        box->setCollisionFlags(box->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(box.get(), 1, -1);
        boxes.push_back(std::move(box));
    }
    void moved(const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, &shape({0.5f, 0.5f, 0.5f}));
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto body = std::make_unique<btRigidBody>(info);
        // Zero mass makes Bullet mark the body static, so that flag is swapped for the kinematic
        // one. Deactivation is disabled as well, so the body stays active through the steps in
        // which nobody moves it.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), 1, -1);
        boxes.push_back(std::move(body));
    }
    void falling(const btVector3& at) {
        btBoxShape& box = shape({0.3f, 0.3f, 0.3f});
        btVector3 inertia(0.f, 0.f, 0.f);
        // Without a computed inertia the body would have zero inverse inertia and could not turn
        // when its tilted corner hits the ground.
        box.calculateLocalInertia(1.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &box, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(0.1f, 0.2f, 0.f), at);
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get(), 1, -1);
        boxes.push_back(std::move(body));
    }
    // Only the transform changes here. The bounds in the broadphase are still the old ones until
    // the next stepSimulation brings them up to date.
    void place(std::size_t box, const btVector3& at) {
        boxes[box]->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }

    // The game's hand on the track in step `step`, then Bullet's step.
    void step(int step) {
        const float t = static_cast<float>(step);
        place(31, {std::sin(t * 0.1f) * 2.f, 0.6f, -1.f + t * 0.3f});
        if (step % 10 == 0) place(32, {3.f - t * 0.05f, 0.6f, 10.f});
        if (step == 40) place(7, {0.f, 0.5f, 6.f});  // a pickup jumps onto the path
        // The slot is emptied but not erased, so later indexes keep their meaning. The box added
        // in step 70 goes to the end, at index 38.
        if (step == 60) {
            remove(*boxes[12]);
            boxes[12].reset();
        }
        if (step == 70) still({1.f, 0.5f, 20.f}, {0.4f, 0.4f, 0.4f});
        // With zero as the maximum of substeps, Bullet takes one step of exactly the given time,
        // so no leftover time or interpolation gets into the comparison.
        world.stepSimulation(1.f / 60.f, 0, 1.f / 60.f);
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    // Comparing bytes is stricter than comparing floats: 0 and -0 differ here, and the unused
    // fourth component of a btVector3 counts too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Everything a step leaves that a game could read, or that the next step starts from.
template <class A, class B>
void expectSame(A& bullet, B& kept, int step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    ASSERT_EQ(bullet.boxes.size(), kept.boxes.size());
    for (std::size_t i = 0; i < bullet.boxes.size(); ++i) {
        if (!bullet.boxes[i]) continue;
        const btCollisionObject& a = *bullet.boxes[i];
        const btCollisionObject& b = *kept.boxes[i];
        EXPECT_TRUE(sameBits(a.getWorldTransform(), b.getWorldTransform())) << "box " << i;
        EXPECT_EQ(a.getActivationState(), b.getActivationState()) << "box " << i;
        const auto* pa = static_cast<const btDbvtProxy*>(a.getBroadphaseHandle());
        const auto* pb = static_cast<const btDbvtProxy*>(b.getBroadphaseHandle());
        // The exact bounds are compared here. The leaf volume below is checked separately, since
        // the tree may hold a larger box than the object's own bounds.
        EXPECT_TRUE(sameBits(pa->m_aabbMin, pb->m_aabbMin) && sameBits(pa->m_aabbMax, pb->m_aabbMax))
            << "box " << i;
        EXPECT_EQ(pa->stage, pb->stage) << "box " << i;
        EXPECT_TRUE(sameBits(pa->leaf->volume, pb->leaf->volume)) << "box " << i;
        // links[1] is the next proxy in the same stage list. The two tracks have different
        // pointers, so unique ids are compared, with 0 standing for the end of the list.
        const btDbvtProxy* nextA = pa->links[1];
        const btDbvtProxy* nextB = pb->links[1];
        EXPECT_EQ(nextA ? nextA->getUid() : 0, nextB ? nextB->getUid() : 0) << "box " << i << ": stage order";
    }
    btBroadphasePairArray& pairsA = bullet.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    btBroadphasePairArray& pairsB = kept.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(pairsA.size(), pairsB.size());
    // Pairs are compared in array order, not as a set, because the order in which pairs are
    // handled can change the order of manifolds and so the solver's result.
    for (int i = 0; i < pairsA.size(); ++i) {
        EXPECT_EQ(pairsA[i].m_pProxy0->getUid(), pairsB[i].m_pProxy0->getUid());
        EXPECT_EQ(pairsA[i].m_pProxy1->getUid(), pairsB[i].m_pProxy1->getUid());
    }
    ASSERT_EQ(bullet.dispatcher.getNumManifolds(), kept.dispatcher.getNumManifolds());
    for (int i = 0; i < bullet.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* a = bullet.dispatcher.getManifoldByIndexInternal(i);
        const btPersistentManifold* b = kept.dispatcher.getManifoldByIndexInternal(i);
        ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "manifold " << i;
        for (int p = 0; p < a->getNumContacts(); ++p) {
            EXPECT_TRUE(sameBits(a->getContactPoint(p).m_distance1, b->getContactPoint(p).m_distance1));
            EXPECT_TRUE(
                sameBits(a->getContactPoint(p).m_positionWorldOnB, b->getContactPoint(p).m_positionWorldOnB));
            // The solver can start the next step from the impulse stored in a contact, so a
            // difference here could spread into later steps.
            EXPECT_TRUE(
                sameBits(a->getContactPoint(p).m_appliedImpulse, b->getContactPoint(p).m_appliedImpulse));
        }
    }
}

TEST(KeptBoundsWorld, StepsAsBulletDoesToTheLastBitWhileStillBoxesKeepTheirBounds) {
    Track<btDiscreteDynamicsWorld> bullet;
    Track<KeptBoundsWorld> kept;
    int keptInAll = 0;
    for (int step = 0; step < 150; ++step) {
        bullet.step(step);
        kept.step(step);
        expectSame(bullet, kept, step);
        // The first step is left out of the count, as there are no bounds from an earlier step to
        // keep.
        if (step > 0) keptInAll += kept.world.keptInLastStep();
        if (step == 40) {
            // The pickup that jumped, the two bodies moved by hand and the falling ones.
            EXPECT_EQ(kept.world.workedOutInLastStep(), 1 + 2 + 5);
        }
        // A failed ASSERT inside expectSame only leaves that function, so the loop has to stop
        // here itself.
        if (HasFatalFailure()) return;
    }
    // From the second step on, the ground and the pickups (and the body moved now and then) keep theirs.
    EXPECT_GT(keptInAll, 149 * 29);
}

}  // namespace
}  // namespace dash
