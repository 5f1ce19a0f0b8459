#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "hosts/common/BackAction.h"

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
        setScenes(world, scenes);
        loadScene(world, scene);
        world.runFrame(0.02f);
    }

    World world;
};

TEST_F(BackActionTest, MainMenuClosesItsOpenPanelFirstThenAsksBeforeQuitting) {
    open(0, [](World& w) {
        Object& panel = w.create("SettingsPanel");
        addHidingButton(w, "Close", panel, &panel).closesPanel = true;
        Object& play = w.create("PlayButton");
        addHidingButton(w, "BackButton", play);  // a name alone is no way back
    });
    Object* panel = world.find("SettingsPanel");
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(goBack(world), BackOutcome::Clicked);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(world.find("PlayButton"));

    // The panel's control went with its panel: now the way back asks whether to leave the game.
    EXPECT_EQ(goBack(world), BackOutcome::AskToQuit);
    EXPECT_TRUE(world.find("PlayButton"));
    EXPECT_FALSE(world.quitRequested());
}

// A play scene with an open panel over it: the panel's control comes before the scene's way back,
// wherever either stands in the scene, and only live, clickable controls count.
TEST_F(BackActionTest, PlaySceneClosesItsPanelBeforeLeaving) {
    open(1, [](World& w) {
        Object& hud = w.create("Hud");
        Object& hidden = w.create("HiddenPanel");
        addHidingButton(w, "HiddenLeave", hud, &hidden).goesBack = true;
        addHidingButton(w, "HiddenClose", hidden, &hidden).closesPanel = true;
        hidden.setActive(false);
        Button& locked = addHidingButton(w, "LockedLeave", hud);
        locked.goesBack = true;
        locked.interactable = false;
        addHidingButton(w, "Leave", hud).goesBack = true;
        Object& panel = w.create("NotEnoughMoney");
        addHidingButton(w, "Close", panel, &panel).closesPanel = true;
    });
    EXPECT_EQ(goBack(world), BackOutcome::Clicked);
    EXPECT_FALSE(world.find("NotEnoughMoney")) << "the open panel closes first";
    EXPECT_TRUE(world.find("Hud"));

    EXPECT_EQ(goBack(world), BackOutcome::Clicked);
    EXPECT_FALSE(world.find("Hud")) << "then the scene's live way back, not the hidden or locked one";
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(BackActionTest, PlaySceneWithoutAWayBackStaysPut) {
    open(1, [](World& w) {
        Object& hud = w.create("Hud");
        addHidingButton(w, "MenuButton", hud);
    });
    EXPECT_EQ(goBack(world), BackOutcome::Nothing);
    EXPECT_TRUE(world.find("Hud")) << "a button is not the way back for its name";
    EXPECT_FALSE(world.quitRequested());
}

}  // namespace

}  // namespace dash
