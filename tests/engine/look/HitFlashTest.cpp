#include <gtest/gtest.h>

#include <string>

#include "engine/look/HitFlash.h"
#include "engine/look/Look.h"
#include "engine/look/LookEffects.h"
#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash {
namespace {

using test::bodyAt;
using test::boxAt;
using test::kFrame;

// Removes what runs into its object, as a held shield does with an obstacle.
class TakesTheBlow : public Behaviour {
    DASH_COMPONENT(TakesTheBlow, Behaviour)

protected:
    void onCollisionEntry(const Contact& contact) override {
        if (Object* other = contact.other.get()) world().destroy(*other);
    }
};

bool flashing(const Object& object, const World& world) {
    return object.get<Look>()->shown(Colour::white(), world.time()).g < 0.99f;
}

TEST(HitFlash, ASolidHitThatIsNotTakenAwayFlashesBothForAMomentWhereLooksAreDrawn) {
    struct Case {
        const char* name;
        bool drawn;
        bool shielded;
        const char* hurtsBy;
        bool flashes;
    };
    for (const Case& c :
         {Case{"drawn", true, false, "Obstacle", true}, Case{"headless", false, false, "Obstacle", false},
          Case{"shield takes it", true, true, "Obstacle", false},
          Case{"other tag", true, false, "Enemy", false}}) {
        SCOPED_TRACE(c.name);
        World world;
        if (c.drawn) lookEffectsOf(world);
        Object& obstacle = boxAt(world, "Obstacle", {0.f, 0.f, 0.f}, {4.f, 1.f, 4.f});
        obstacle.add<Look>();
        Object& runner = bodyAt(world, "Runner", {0.f, 3.f, 0.f});
        runner.add<Look>();
        runner.add<HitFlash>().tag = c.hurtsBy;
        if (c.shielded) runner.add<TakesTheBlow>();
        Object& head = world.create("Head");
        head.setParent(&runner);
        head.add<Look>();

        // It falls for about 0.7 s and lands once.
        double from = -1, to = -1;
        for (int frame = 0; frame < 90; ++frame) {
            world.runFrame(kFrame);
            const bool now = flashing(runner, world);
            if (now && from < 0) from = world.time();
            if (!now && from >= 0 && to < 0) to = world.time();
            if (now) {
                EXPECT_TRUE(flashing(head, world)) << "the whole character shows the hit";
                EXPECT_TRUE(flashing(obstacle, world)) << "and so does what it ran into";
            }
        }
        EXPECT_EQ(from >= 0, c.flashes);
        if (c.flashes) {
            EXPECT_NEAR(to - from, 0.25, 2 * kFrame) << "a moment, then the looks' own colours again";
            EXPECT_FALSE(flashing(obstacle, world));
        }
    }
}

}  // namespace
}  // namespace dash
