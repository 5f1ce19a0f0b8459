// The world's frame held for a reason (paused, in the background): the game gets no time, and only a
// hold the player answers on the screen lets the posted input through.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"

namespace dash {
namespace {

// Counts frame hooks and the timed call it keeps.
class Ticker : public Behaviour {
    DASH_COMPONENT(Ticker, Behaviour)

public:
    int frames = 0;
    int calls = 0;

protected:
    void onStart() override {
        callRepeating("tick", 0.f, 0.1f, [this] { ++calls; });
    }
    void onFrame() override { ++frames; }
};

// Holds the game as a full-screen advertisement does.
class Cover : public WorldSystem {
public:
    bool on = false;
    SystemPhase phase() const override { return SystemPhase::Advertising; }
    bool holdsTheGame() const override { return on; }
};

constexpr float kDt = 1.f / 60.f;

TEST(Hold, AHeldFrameGivesTheGameNoTimeAndLeavesTheTimeScaleAlone) {
    World world;
    Ticker& ticker = world.create("Ticker").add<Ticker>();
    world.runFrame(kDt);
    const int frames = ticker.frames;
    const int calls = ticker.calls;
    const double time = world.time();
    for (HeldInput input : {HeldInput::Dropped, HeldInput::Answered}) {
        world.hold("pause", input);
        for (int i = 0; i < 30; ++i)
            world.runFrame(kDt);
        EXPECT_TRUE(world.suspended());
        EXPECT_EQ(ticker.frames, frames);
        EXPECT_EQ(ticker.calls, calls);
        EXPECT_EQ(world.time(), time);
        EXPECT_EQ(world.timeScale(), 1.f);
        EXPECT_GT(world.unscaledTime(), time) << "real time runs on";
        world.release("pause");
    }
    world.runFrame(kDt);
    EXPECT_FALSE(world.suspended());
    EXPECT_EQ(ticker.frames, frames + 1) << "the first frame after the release is an ordinary one";
}

TEST(Hold, OnlyHoldsThePlayerAnswersLetPostedInputThrough) {
    struct Case {
        const char* what;
        HeldInput pause;
        bool background;  // a second reason held with it
        bool covered;     // an advertisement covers the screen too
        bool runs;
    };
    const Case cases[] = {
        {"paused", HeldInput::Answered, false, false, true},
        {"in the background", HeldInput::Dropped, false, false, false},
        {"paused in the background", HeldInput::Answered, true, false, false},
        {"paused under an advertisement", HeldInput::Answered, false, true, false},
    };
    for (const Case& c : cases) {
        World world;
        auto cover = std::make_unique<Cover>();
        Cover& ad = *cover;
        world.addSystem(std::move(cover));
        ad.on = c.covered;
        world.hold("pause", c.pause);
        if (c.background) world.hold("background", HeldInput::Dropped);
        bool ran = false;
        world.post([&ran] { ran = true; });
        world.runFrame(kDt);
        EXPECT_EQ(ran, c.runs) << c.what;
        EXPECT_TRUE(world.heldFor("pause")) << c.what;
    }
}

TEST(Hold, EachReasonIsReleasedOnItsOwn) {
    World world;
    world.hold("pause", HeldInput::Answered);
    world.hold("background", HeldInput::Dropped);
    world.hold("pause", HeldInput::Answered);  // held again: still one hold
    world.release("pause");
    world.runFrame(kDt);
    EXPECT_TRUE(world.suspended()) << "the background still holds it";
    EXPECT_FALSE(world.heldFor("pause"));
    world.release("background");
    world.release("background");  // nothing left to release
    world.runFrame(kDt);
    EXPECT_FALSE(world.suspended());
}

}  // namespace
}  // namespace dash
