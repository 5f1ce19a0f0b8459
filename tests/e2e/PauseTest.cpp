// Pause in both play modes, as a player meets it: the real scenes through the headless session, the
// pause control and the way back (Escape) as scripted input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/Session.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

struct Mode {
    const char* scene;
    const char* wayOut;     // the pause panel's control that leaves the mode
    const char* leadsTo;    // where it leads
    const char* character;  // what moves while the mode runs
};

class PausedGame : public test::GameSession, public ::testing::WithParamInterface<Mode> {
protected:
    void open() {
        openAt(GetParam().scene);
        if (!HasFatalFailure() && world().find("EnemySpawner"))
            world().destroy(*world().find("EnemySpawner"));
    }
    void script(const std::string& lines) {
        std::string error;
        auto parsed = InputScript::parse(lines, "test-input", error);
        ASSERT_TRUE(parsed) << error;
        session->setScript(std::move(*parsed));
    }
    glm::vec3 where() { return world().find(GetParam().character)->transform().position(); }
};

TEST_P(PausedGame, PauseHoldsTheWorldUntilResumeWithoutTouchingTheTimeScale) {
    open();
    run(0.5);
    script("0.1 click PauseButton\n");
    ASSERT_TRUE(runUntil([&] { return world().suspended(); }, 0.5));
    EXPECT_TRUE(shown("PausePanel"));
    const double pausedAt = world().time();
    const glm::vec3 stoodAt = where();
    run(2.0);
    EXPECT_EQ(world().time(), pausedAt) << "no game time passes under the panel";
    EXPECT_EQ(where(), stoodAt);
    EXPECT_EQ(world().timeScale(), 1.f);
    script("0.1 click ResumeButton\n");
    ASSERT_TRUE(runUntil([&] { return !world().suspended(); }, 0.5));
    EXPECT_FALSE(shown("PausePanel"));
    run(0.5);
    EXPECT_GT(world().time(), pausedAt);
}

TEST_P(PausedGame, EscapePausesAndResumesAndThePanelLeadsOut) {
    open();
    script("0.1 back\n0.6 back\n1.1 back\n1.6 click " + std::string(GetParam().wayOut) + "\n");
    ASSERT_TRUE(runUntil([&] { return world().suspended(); }, 0.5)) << "Escape pauses";
    ASSERT_TRUE(runUntil([&] { return !world().suspended(); }, 0.7)) << "and Escape resumes";
    ASSERT_TRUE(runUntil([&] { return world().suspended(); }, 0.7));
    ASSERT_TRUE(runUntil([&] { return world().sceneName() == GetParam().leadsTo; }, 1.0));
    EXPECT_FALSE(world().suspended()) << "the scene the panel leads to is not held";
    EXPECT_EQ(world().timeScale(), 1.f);
}

// The HUD is drawn in the order it was made: whatever comes after the pause panel would show over it,
// so only the panels that cover the screen themselves may (the run-end card, the game-over panel).
TEST_P(PausedGame, NothingOfTheHudIsDrawnOverThePausePanel) {
    open();
    const auto inPanel = [](const Object* object) {
        for (; object; object = object->parent())
            for (std::string_view panel : {"PausePanel", "RunEndPanel", "GameOverMenu"})
                if (object->name() == panel) return true;
        return false;
    };
    bool afterPanel = false;
    for (const Object* object : world().objects()) {
        afterPanel = afterPanel || object->name() == "PausePanel";
        if (!afterPanel || inPanel(object)) continue;
        for (const auto& component : object->components())
            EXPECT_FALSE(component->componentClass().isUi)
                << object->name() << " is drawn over the pause panel";
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, PausedGame,
                         ::testing::Values(Mode{"Runner", "PauseMenuButton", "MainMenu", "Player"},
                                           Mode{"Arena", "PauseBackButton", "Shop", "MainCharacter"}),
                         [](const ::testing::TestParamInfo<Mode>& mode) {
                             return std::string(mode.param.scene);
                         });

}  // namespace
}  // namespace dash
