// Programming faults at the world's edges stop the program with the fix in the message.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

// One fault to commit. act receives two worlds, so that faults between worlds and faults within
// one fit the same table; the latter ignore the second.
struct Fault {
    std::string what;
    std::function<void(World&, World&)> act;
    // A regular expression, not plain text: EXPECT_DEATH searches the dying process's error output
    // for it, so brackets in the table are escaped.
    std::string fix;
};

TEST(Contract, AFaultAtTheWorldsEdgeAssertsWithItsFix) {
    // This style starts the test program afresh in the child and runs this test again up to the
    // death check, rather than just forking, which suits a program with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Fault faults[] = {
        {"destroying another world's object",
         [](World& one, World& two) { one.destroy(two.create("theirs")); }, "call destroy on object.world"},
        {"a parent in another world",
         [](World& one, World& two) { one.create("child").setParent(&two.create("parent")); },
         "make the object in the parent's world"},
        {"a negative time scale", [](World& one, World&) { one.setTimeScale(-1.f); },
         "finite number from 0 up"},
        {"a time scale that is not a number", [nan](World& one, World&) { one.setTimeScale(nan); },
         "finite number from 0 up"},
        {"front() of no live objects", [](World& one, World&) { one.objects().front(); },
         "walk objects\\(\\) or check size\\(\\)"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Passes only if the block ends the process and the message matches. The worlds are made
        // inside it, so they live in the child and one row's fault cannot touch the next.
        EXPECT_DEATH(
            {
                World one;
                World two;
                fault.act(one, two);
            },
            fault.fix);
    }
}

// A dead handle is a fault of the code that holds it. A debug build (the sanitizer runs of the tests
// are one) stops there with the fix; a release build logs it once and goes on with a stand-in.
struct DeadUse {
    std::string what;
    std::function<void(World&)> use;
    std::string fix;
};

TEST(Contract, ADeadHandleStopsADebugBuildWithItsFix) {
#ifdef NDEBUG
    // With NDEBUG defined the handles do not stop the program, so no child would die and the
    // checks below would fail.
    GTEST_SKIP() << "a release build hands out stand-ins instead (Handle.AStandIn...)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DeadUse uses[] = {
        {"an object handle to a destroyed object",
         [](World& world) {
             Object& gone = world.create("gone");
             // The handle is taken while the object lives. No frame runs after the destroy, so the
             // memory is not yet freed, and the stop comes from the handle's own check.
             const ObjectRef ref = gone.ref();
             world.destroy(gone);
             ref->setActive(false);
         },
         "a destroyed object: where it may be gone, ask get\\(\\) or alive\\(\\) first"},
        {"an object handle never set", [](World&) { ObjectRef().object(); }, "never set: set it"},
        {"a component handle to a destroyed component",
         [](World& world) {
             const Ref<test::Probe> probe(world.create("gone").add<test::Probe>());
             world.destroy(probe.object());
             probe->marker = 1.f;
         },
         "missing or destroyed: where it may be gone, ask get\\(\\) or alive\\(\\) first"},
        {"a component handle never set", [](World&) { Ref<test::Probe>()->marker = 1.f; },
         "missing or destroyed"},
        {"the object of a detached component",
         [](World&) {
             // A component made directly, not through add, belongs to no object.
             test::Probe detached;
             detached.object();
         },
         "detached component: ask attached\\(\\) first"},
        {"the world of a detached component",
         [](World&) {
             test::Probe detached;
             detached.world();
         },
         "detached component: ask attached\\(\\) first"},
    };
    for (const DeadUse& dead : uses) {
        SCOPED_TRACE(dead.what);
        EXPECT_DEATH(
            {
                World world;
                dead.use(world);
            },
            dead.fix);
    }
#endif
}

}  // namespace
}  // namespace dash
