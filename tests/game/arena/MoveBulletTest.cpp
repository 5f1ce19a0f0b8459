#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/MoveBullet.h"

namespace dash {
namespace {

/// Where a bullet pushed along +x is after `seconds` of frames of `dt`.
glm::vec3 flight(float speed, float dt, double seconds) {
    World world;
    Object& bullet = world.create("Bullet");
    bullet.transform().rotate({0.f, 1.f, 0.f}, 90.f);  // forward is +x
    bullet.add<BoxCollider>().setTrigger(true);
    RigidBody& body = bullet.add<RigidBody>();
    body.setUseGravity(false);
    body.setMass(0.1f);
    bullet.add<MoveBullet>().speed = speed;
    while (world.time() < seconds - 1e-9)
        world.runFrame(dt);
    return bullet.transform().position();
}

TEST(MoveBullet, FliesTheSameAtSixtyAndAtAHundredAndFortyFourFramesASecond) {
    const glm::vec3 at60 = flight(2.f, 1.f / 60.f, 1.0);
    const glm::vec3 at144 = flight(2.f, 1.f / 144.f, 1.0);
    EXPECT_GT(at60.x, 5.f);  // pushed along its forward axis, gaining speed
    EXPECT_NEAR(at60.z, 0.f, 1e-4f);
    EXPECT_NEAR(at144.x, at60.x, 0.03f * at60.x);
}

TEST(MoveBullet, ABulletWithoutSpeedStaysWhereItWasMade) {
    const glm::vec3 at = flight(0.f, 1.f / 60.f, 1.0);
    EXPECT_EQ(at, glm::vec3(0.f));
}

}  // namespace
}  // namespace dash
