// The verbs a recording writes for the window's own controls do what those controls did.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "hosts/common/InputScript.h"

namespace dash::test {
namespace {

using ::testing::HasSubstr;

// Counts clicks. Registering Clicked as an operation under that name is what lets a button's
// onClick entry call it by the text "Clicked".
class WindowVerbsClickTarget : public Behaviour {
    DASH_COMPONENT(WindowVerbsClickTarget, Behaviour)
    static void describe(Fields<WindowVerbsClickTarget>& f) {
        f.op("Clicked", &WindowVerbsClickTarget::Clicked);
    }
    void Clicked() { ++clicks; }
    int clicks = 0;
};

// Builds a named object whose button calls the counter on the same object. The returned reference
// belongs to that object, so it must not be used after the world is gone.
WindowVerbsClickTarget& clickable(World& world, const std::string& name, float repeatSeconds = 0.f) {
    Object& object = world.create(name);
    auto& target = object.add<WindowVerbsClickTarget>();
    auto& button = object.add<Button>();
    button.repeatSeconds = repeatSeconds;
    button.onClick.push_back({Ref<WindowVerbsClickTarget>(target), "Clicked", {}});
    return target;
}

TEST(WindowInputVerbs, DoWhatTheWindowsControlsDid) {
    World world;
    auto& play = clickable(world, "Play Button");
    auto& back = clickable(world, "Leave");
    // The script's back verb names no object; this flag is how it finds the button to click.
    world.find("Leave")->get<Button>()->goesBack = true;
    auto& fire = clickable(world, "Fire", 0.25f);
    auto& slider = world.create("Slider").add<Joystick>();
    slider.horizontalOnly = true;
    auto& pad = world.create("Pad").add<Joystick>();

    std::string error;
    // Each line holds a time, a verb and its arguments. The object name comes last and may contain
    // spaces, as in Play Button. Nothing called Gone exists in the world.
    auto script = InputScript::parse(
        "0 tap Play Button\n0 tap Gone\n0 stick 0.5 0.75 Pad\n0 stick -0.5 0.75 Slider\n0 press Fire\n"
        "1 lift Fire\n1 back\n2 quit\n",
        "run.rec", error);
    ASSERT_TRUE(script) << error;
    // Performs the five lines at time 0 and leaves those at 1 and 2 for later calls.
    script->applyDue(world, 0);
    world.runFrame(0.5f);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(fire.clicks, 1);  // a press clicks at once and goes on while held
    // These values are exact in binary floating point, so comparing with == is sound.
    EXPECT_EQ(pad.horizontal(), 0.5f);
    EXPECT_EQ(pad.vertical(), 0.75f);
    EXPECT_EQ(slider.horizontal(), -0.5f);
    // The script gave 0.75, but a horizontalOnly stick drops the vertical part.
    EXPECT_EQ(slider.vertical(), 0.f);
    // The window says nothing of a control that went away before its input step.
    for (const std::string& line : world.logLines())
        EXPECT_THAT(line, ::testing::Not(HasSubstr("Gone")));

    script->applyDue(world, 1);
    world.runFrame(0.5f);
    EXPECT_EQ(back.clicks, 1) << "the way back clicks the scene's declared way out";
    // Taken after the lift, since repeats while held may have raised the count above 1. At 0.25 s
    // per repeat, another 0.5 s frame would leave time for more clicks if the button were still
    // held.
    const int firedWhileHeld = fire.clicks;
    world.runFrame(0.5f);
    EXPECT_EQ(fire.clicks, firedWhileHeld) << "lifted, it stops";

    EXPECT_FALSE(world.quitRequested());
    script->applyDue(world, 2);
    EXPECT_TRUE(world.quitRequested());

    // Each malformed line makes parse return nothing and set error to the script's name, the line
    // number counted from 1, and what the verb expects.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"0 stick 0.5 Pad", "run.rec:1: stick expects X, Y and the object name"},
             {"0 back now", "run.rec:1: back takes nothing more"},
             {"0 tap", "run.rec:1: tap expects an object name"}}) {
        EXPECT_FALSE(InputScript::parse(text, "run.rec", error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace dash::test
