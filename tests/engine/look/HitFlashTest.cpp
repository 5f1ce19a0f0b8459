/*
 * Drops a runner with a HitFlash onto an obstacle and watches, frame by frame, whether their looks
 * change colour and for how long. One table covers what decides it: whether the world has
 * LookEffects, whether another component removes the obstacle during the collision, whether the
 * tags match, and whether the obstacle is solid or a trigger. A fresh World is built for each
 * case, so no flash carries over.
 */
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
        // The contact's object may already be gone, hence the null check.
        if (Object* other = contact.other.get()) world().destroy(*other);
    }
};

// Asks for the look's colour over a white base, whose green is 1, so a green below 0.99 means that
// something is tinting it at this time.
bool flashing(const Object& object, const World& world) {
    return object.get<Look>()->shown(Colour::white(), world.time()).g < 0.99f;
}

TEST(HitFlash, AHitThatIsNotTakenAwayFlashesForAMomentWhereLooksAreDrawn) {
    struct Case {
        const char* name;
        bool drawn = true;
        bool shielded = false;
        const char* hurtsBy = "Obstacle";
        bool passable = false;     // the obstacle is a trigger the runner falls through
        bool passingHits = false;  // and passing into it counts (a bullet into an enemy)
        bool flashes = false;
        bool obstacleFlashes = false;
    };
    for (const Case& c :
         {Case{.name = "solid hit", .flashes = true, .obstacleFlashes = true},
          Case{.name = "headless", .drawn = false}, Case{.name = "shield takes it", .shielded = true},
          Case{.name = "other tag", .hurtsBy = "Enemy"}, Case{.name = "passing through", .passable = true},
          Case{.name = "passing hit", .passable = true, .passingHits = true, .flashes = true}}) {
        SCOPED_TRACE(c.name);
        World world;
        // Asking for the service creates it, which stands for a host that draws looks; the
        // headless case leaves it out and expects no flash.
        if (c.drawn) world.service<LookEffects>();
        Object& obstacle = boxAt(world, "Obstacle", {0.f, 0.f, 0.f}, {4.f, 1.f, 4.f}, c.passable);
        obstacle.add<Look>();
        Object& runner = bodyAt(world, "Runner", {0.f, 3.f, 0.f});
        runner.add<Look>();
        auto& flash = runner.add<HitFlash>();
        flash.tag = c.hurtsBy;
        flash.passingHits = c.passingHits;
        if (c.shielded) runner.add<TakesTheBlow>();
        Object& head = world.create("Head");
        head.setParent(&runner);
        head.add<Look>();

        // It falls for about 0.7 s and lands once (or passes once).
        double from = -1, to = -1;
        bool obstacleFlashed = false;
        for (int frame = 0; frame < 90; ++frame) {
            world.runFrame(kFrame);
            const bool now = flashing(runner, world);
            // Notes the first frame with a flash and then the first one without, so their
            // difference is the length of the flash; -1 marks a moment that has not come.
            if (now && from < 0) from = world.time();
            if (!now && from >= 0 && to < 0) to = world.time();
            if (now) {
                EXPECT_TRUE(flashing(head, world)) << "the whole character shows the hit";
            }
            // The shield case must stop at the first test, because there the obstacle has been
            // destroyed and its reference may no longer be used.
            obstacleFlashed = obstacleFlashed || (!c.shielded && flashing(obstacle, world));
        }
        EXPECT_EQ(from >= 0, c.flashes);
        EXPECT_EQ(obstacleFlashed, c.obstacleFlashes);
        if (c.flashes) {
            // Both ends are seen only at whole frames, so each can be about one frame off the true
            // moment.
            EXPECT_NEAR(to - from, 0.25, 2 * kFrame) << "a moment, then the looks' own colours again";
            EXPECT_FALSE(flashing(obstacle, world));
        }
    }
}

}  // namespace
}  // namespace dash
