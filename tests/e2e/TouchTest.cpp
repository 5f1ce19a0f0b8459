// Fingers on the HUD as a phone's player uses them, through input scripts in the headless session:
// the same lines a window's recording writes, routed by the world at the input step.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudLayout.h"
#include "engine/ui/Joystick.h"
#include "game/arena/EnemyFollow.h"
#include "game/arena/EnemyHealth.h"
#include "hosts/common/InputScript.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

class TouchGame : public test::GameSession {
protected:
    /// Plays `lines` of `T VERB ...`, with T counted from now.
    void script(const std::string& lines) {
        std::istringstream in(lines);
        std::string shifted, line;
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            const double at = world().unscaledTime() + std::stod(line.substr(0, space));
            shifted += numberText(at) + line.substr(space) + "\n";
        }
        std::string error;
        auto parsed = InputScript::parse(shifted, "touch-test", error);
        ASSERT_TRUE(parsed) << error;
        game().setScript(std::move(*parsed));
    }
    /// A point of the named control, as fractions of the 450 x 800 screen: `across` and `down` from
    /// -1 (its left or top edge) to 1.
    std::string on(std::string_view name, float across = 0.f, float down = 0.f) {
        const auto* widget = dynamic_cast<const Widget*>(named(name)->get<Button>());
        if (widget == nullptr) widget = named(name)->get<Joystick>();
        const ScreenBox box = placeOnScreen(*widget, {450.f, 800.f});
        const glm::vec2 at = box.centre() + box.size() * 0.5f * glm::vec2(across, down);
        return numberText(at.x / 450.f) + " " + numberText(at.y / 800.f);
    }
    float yaw(std::string_view name) {
        const glm::vec3 forward = named(name)->transform().forward();
        return std::atan2(forward.x, forward.z);
    }
};

// One thumb holds the stick to the left while the other holds FIRE: the character turns as it fires,
// and its bullets land on enemies standing all around it, one after another as it turns.
TEST_F(TouchGame, TwoThumbsInTheArenaTurnAndFireAtOnce) {
    openAt("Arena");
    world().destroy(*world().find("EnemySpawner"));
    std::set<const Object*> hit;
    constexpr int kRing = 18;
    const glm::vec3 centre = named("MainCharacter")->transform().position();
    for (int i = 0; i < kRing; ++i) {
        const float angle = 2.f * 3.14159265f * static_cast<float>(i) / kRing;
        Object& enemy = world().copy(*named("Enemy"));
        enemy.transform().setPosition(centre + glm::vec3(std::sin(angle), 0.f, std::cos(angle)) * 7.f);
        enemy.transform().setPosition(
            {enemy.transform().position().x, 0.29f, enemy.transform().position().z});
        enemy.get<EnemyFollow>()->setEnabled(false);
        enemy.get<NavAgent>()->setEnabled(false);
        enemy.setActive(true);
        enemy.get<EnemyHealth>()->OnHealthPctChanged.subscribe([&hit, &enemy](float) { hit.insert(&enemy); });
    }
    script("0.1 touch 1 down " + on("Joystick") + "\n" +           //
           "0.2 touch 1 move " + on("Joystick", -0.6f) + "\n" +    // the left thumb turns
           "0.3 touch 2 down " + on("FireButton", 0.3f) + "\n" +   // the right thumb fires
           "1.5 touch 2 move " + on("FireButton", -0.4f) + "\n" +  // moving on FIRE keeps it held
           "4.0 touch 2 up\n" +                                    //
           "4.1 touch 1 up\n");
    run(0.3);
    const float turning = yaw("MainCharacter");
    run(0.3);
    EXPECT_GT(std::abs(yaw("MainCharacter") - turning), 0.2f) << "the character turns while FIRE is down";
    run(1.4);
    EXPECT_LT(named("Joystick")->get<Joystick>()->horizontal(), -0.3f) << "the stick follows the left thumb";
    EXPECT_TRUE(named("FireButton")->get<Button>()->held()) << "FIRE stays under the right thumb";
    run(2.5);
    EXPECT_FALSE(named("FireButton")->get<Button>()->held());
    EXPECT_EQ(named("Joystick")->get<Joystick>()->horizontal(), 0.f) << "let go, the stick springs back";
    EXPECT_GE(hit.size(), 3u) << "bullets landed on enemies in more than one direction";
}

// One finger steers on the slider while another taps: taps on the track leave the slider steering; a
// tap on PAUSE holds the run and one on RESUME lets it go, and the slider, still under the first
// finger all along, steers on.
TEST_F(TouchGame, TheSliderKeepsSteeringWhileAnotherFingerTaps) {
    openAt("Runner", [](SqliteStore& store) { store.writeString("ControllsChoice", "Slider"); });
    const auto x = [&] { return named("Player")->transform().position().x; };
    const auto stick = [&] { return named("Joystick")->get<Joystick>()->horizontal(); };
    const float startX = x();
    script("0.1 touch 3 down " + on("Joystick") + "\n" +        //
           "0.2 touch 3 move " + on("Joystick", 0.5f) + "\n" +  // steers right
           "0.5 touch 7 down 0.5 0.4\n" +                       // taps on the track
           "0.6 touch 7 up\n" +                                 //
           "0.8 touch 7 down 0.3 0.5\n" +                       //
           "0.9 touch 7 move 0.35 0.45\n" +                     //
           "1.0 touch 7 up\n" +                                 //
           "1.2 touch 7 down " + on("PauseButton") + "\n" +     // a tap on PAUSE
           "1.3 touch 7 up\n" +                                 //
           "2.0 touch 7 down " + on("ResumeButton") + "\n" +    // and one on RESUME
           "2.1 touch 7 up\n");
    run(0.45);
    const float beforeTaps = x();
    EXPECT_GT(beforeTaps, startX + 0.2f) << "the slider steers";
    run(0.6);
    EXPECT_GT(stick(), 0.3f) << "taps elsewhere leave it alone";
    EXPECT_GT(x(), beforeTaps + 0.4f) << "and it steers on through them";
    run(0.5);
    ASSERT_TRUE(world().suspended()) << "the tap on PAUSE holds the run";
    const float paused = x();
    run(0.4);
    EXPECT_EQ(x(), paused);
    run(0.3);
    ASSERT_FALSE(world().suspended()) << "the tap on RESUME, on the pause panel, lets it go";
    EXPECT_GT(stick(), 0.3f) << "the first finger still holds the slider";
    run(0.5);
    EXPECT_GT(x(), paused + 0.3f) << "and it still steers";
}

// A finger that goes down off every control and slides onto one presses nothing, whatever it is.
TEST_F(TouchGame, AFingerThatSlidesOntoAControlPressesNothing) {
    struct Case {
        const char* scene;
        const char* control;
    };
    for (const Case c : {Case{"MainMenu", "PlayButton"}, Case{"Arena", "FireButton"}}) {
        SCOPED_TRACE(c.control);
        session.reset();
        openAt(c.scene == std::string("MainMenu") ? "" : c.scene);
        const std::int64_t plays = count("sound.play");
        script(std::string("0.1 touch 1 down 0.5 0.97\n") +             //
               "0.3 touch 1 move " + on(c.control, 0.f, 0.f) + "\n" +   //
               "0.6 touch 1 move " + on(c.control, 0.2f, 0.f) + "\n" +  //
               "0.9 touch 1 up\n");
        run(1.5);
        EXPECT_EQ(world().sceneName(), c.scene);
        EXPECT_FALSE(named(c.control)->get<Button>()->held());
        EXPECT_EQ(count("sound.play"), plays) << "no click, no shot";
    }
}

}  // namespace
}  // namespace dash
