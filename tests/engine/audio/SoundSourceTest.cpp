#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"

namespace dash {
namespace {

// A sound tied to something shown (the shield on the character) plays each time it is shown; a sound
// that starts with its object plays once.
TEST(SoundSource, PlaysEveryTimeShownOrOnceAtStart) {
    World world;
    Object& shield = world.create("ShieldImage");
    shield.setActive(false);
    auto& shown = world.create("ShieldSound", &shield).add<SoundSource>();
    shown.playWhenShown = true;
    auto& started = world.create("Music", &shield).add<SoundSource>();
    started.playOnStart = true;
    for (int i = 0; i < 3; ++i) {
        shield.setActive(true);
        world.runFrame(1.f / 60.f);
        shield.setActive(false);
        world.runFrame(1.f / 60.f);
    }
    EXPECT_EQ(shown.playCount(), 3u);
    EXPECT_EQ(started.playCount(), 1u);
}

}  // namespace
}  // namespace dash
