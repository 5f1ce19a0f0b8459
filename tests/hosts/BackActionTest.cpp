#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/ui/Button.h"
#include "hosts/headless/BackAction.h"

namespace dash {

namespace {

// A button that hides `target` when clicked.
Button& addHidingButton(World& world, const std::string& name, Object& target, Object* parent = nullptr) {
    Object& object = world.create(name, parent);
    Button& button = object.add<Button>();
    ClickBinding hide;
    hide.target = ComponentRefBase(target.ref(), 0);
    hide.operation = ClickBinding::kSetActive;
    hide.argument = false;
    button.onClick.push_back(hide);
    return button;
}

class BackActionTest : public ::testing::Test {
protected:
    // Scene 0 is the main menu, scene 1 a play scene; each is built by the test's own builder.
    void open(int scene, SceneList::Builder build) {
        auto scenes = std::make_shared<SceneList>();
        scenes->add("MainMenu", scene == 0 ? build : SceneList::Builder([](World&) {}));
        scenes->add("Runner", scene == 1 ? build : SceneList::Builder([](World&) {}));
        world.setScenes(scenes);
        world.loadScene(scene);
        world.runFrame(0.02f);
    }

    World world;
};

TEST_F(BackActionTest, MainMenuClosesItsOpenPanelFirstThenAsksBeforeQuitting) {
    open(0, [](World& w) {
        Object& panel = w.create("SettingsPanel");
        addHidingButton(w, "BackButton", panel, &panel);
        w.create("PlayButton").add<Button>();
    });
    Object* panel = world.find("SettingsPanel");
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(goBack(world), BackOutcome::Clicked);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(world.quitRequested());

    // The back button went with its panel: now the way back asks whether to leave the game.
    EXPECT_EQ(goBack(world), BackOutcome::AskToQuit);
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(BackActionTest, PlaySceneTakesTheFirstLiveClickableMenuButton) {
    open(1, [](World& w) {
        Object& hud = w.create("Hud");
        Object& hiddenPanel = w.create("Panel");
        addHidingButton(w, "BackButton", hud, &hiddenPanel);
        hiddenPanel.setActive(false);
        addHidingButton(w, "MenuBackButton", hud).interactable = false;
        addHidingButton(w, "MenuButton", hud);
    });
    EXPECT_EQ(goBack(world), BackOutcome::Clicked);
    EXPECT_FALSE(world.find("Hud")) << "MenuButton was not clicked";
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(BackActionTest, PlaySceneWithoutAWayBackStaysPut) {
    open(1, [](World& w) { w.create("PlayButton").add<Button>(); });
    EXPECT_EQ(goBack(world), BackOutcome::Nothing);
    EXPECT_FALSE(world.quitRequested());
}

}  // namespace

}  // namespace dash
