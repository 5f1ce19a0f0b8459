// Programming faults at the world's edges stop the program with the fix in the message.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {
namespace {

struct Fault {
    std::string what;
    std::function<void(World&, World&)> act;
    std::string fix;
};

TEST(Contract, AFaultAtTheWorldsEdgeAssertsWithItsFix) {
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
        EXPECT_DEATH(
            {
                World one;
                World two;
                fault.act(one, two);
            },
            fault.fix);
    }
}

}  // namespace
}  // namespace dash
