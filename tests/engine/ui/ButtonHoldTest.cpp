/*
 * Drives a button through setHeld and world frames and counts the clicks that reach a bound
 * operation. With repeatSeconds above zero, holding clicks at once and then again as each further
 * repeatSeconds of game time passes; release, or deactivating the object, ends the hold. The
 * fixture binds the button to a counter on a second object, reached through the operation's
 * registered name.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

constexpr float kDt = 1.f / 60.f;

/// Counts the clicks of a button through a SetActive binding's visible effect: a counter behaviour.
class ClickCounter : public Behaviour {
    DASH_COMPONENT(ClickCounter, Behaviour)
    int clicks = 0;
    static void describe(Fields<ClickCounter>& f) { f.op("Count", &ClickCounter::Count); }
    void Count() { ++clicks; }
};

struct HeldFixture {
    // Declared first because the references below are initialised from it, in declaration order.
    World world;
    Object& fire = world.create("FireButton");
    Button& button = fire.add<Button>();
    ClickCounter& counter = world.create("Gun").add<ClickCounter>();

    HeldFixture() {
        ClickBinding binding;
        binding.target = Ref<ClickCounter>(counter);
        binding.operation = "Count";
        button.onClick.push_back(binding);
        button.repeatSeconds = 0.2f;
        world.runFrame(kDt);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            world.runFrame(kDt);
    }
};

TEST(ButtonHold, AHeldRepeatingButtonClicksAtOnceAndThenFiveTimesASecond) {
    HeldFixture f;
    f.button.setHeld(true);
    EXPECT_EQ(f.counter.clicks, 1);
    // 59 frames are 0.983 s: clicks at 0, 0.2, 0.4, 0.6 and 0.8 s make five, and the next would
    // fall due at 1.0 s.
    f.frames(59);  // just short of a second
    EXPECT_EQ(f.counter.clicks, 5);
    f.button.setHeld(false);
    f.frames(60);
    EXPECT_EQ(f.counter.clicks, 5);
}

TEST(ButtonHold, FrozenTimeFiresNothingAndAHiddenButtonIsLetGo) {
    HeldFixture f;
    f.button.setHeld(true);
    f.world.setTimeScale(0.f);
    f.frames(120);
    EXPECT_EQ(f.counter.clicks, 1);
    f.world.setTimeScale(1.f);
    f.fire.setActive(false);  // the game-over menu covers it, say
    f.fire.setActive(true);
    f.frames(60);
    EXPECT_EQ(f.counter.clicks, 1);
    EXPECT_FALSE(f.button.held());
}

TEST(ButtonHold, AButtonThatDoesNotRepeatIgnoresHolding) {
    HeldFixture f;
    f.button.repeatSeconds = 0.f;
    f.button.setHeld(true);
    f.frames(30);
    EXPECT_EQ(f.counter.clicks, 0);
}

}  // namespace
}  // namespace dash
