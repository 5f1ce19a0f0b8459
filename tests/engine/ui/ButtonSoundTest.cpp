/*
 * Counts button taps by reading the play count of a sound source on an object named ButtonSound.
 * Calls to click that return true add one play each, while a refused click and a button held with
 * repeatSeconds set leave the count alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace dash {
namespace {

unsigned taps(const World& world) {
    // A missing carrier or source counts as zero, so this can be asked before the first press.
    const Object* carrier = world.find("ButtonSound");
    const SoundSource* sound = carrier ? carrier->get<SoundSource>() : nullptr;
    return sound ? sound->playCount() : 0u;
}

// A press is heard whatever the button does; a refused press and a held fire control tap nothing.
TEST(ButtonSound, EveryAcceptedPressTapsOnceAndAHeldRepeatingButtonDoesNot) {
    World world;
    Button& play = world.create("PlayButton").add<Button>();
    Button& fire = world.create("FireButton").add<Button>();
    fire.repeatSeconds = 0.2f;
    world.runFrame(1.f / 60.f);
    EXPECT_EQ(taps(world), 0u);
    EXPECT_TRUE(play.click());
    EXPECT_TRUE(play.click());
    EXPECT_EQ(taps(world), 2u);
    EXPECT_EQ(world.find("ButtonSound")->get<SoundSource>()->clip, "click");
    play.interactable = false;
    EXPECT_FALSE(play.click());
    fire.setHeld(true);
    for (int i = 0; i < 60; ++i)
        world.runFrame(1.f / 60.f);
    EXPECT_EQ(taps(world), 2u);
}

}  // namespace
}  // namespace dash
