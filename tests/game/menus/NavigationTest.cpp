/*
 * Checks the menu components that step between scenes, show stored totals and quit the game. One
 * builder serves three scenes and puts the same components in each, so the scene index is what
 * tells them apart. A test opens a scene, calls an operation on the component pointers the builder
 * has just set, runs a frame and reads the world or the labels.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/TextLabel.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BestDistanceLoader.h"
#include "game/menus/LoadMainMenuScene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuLoader.h"
#include "game/menus/ScoreLoader.h"
#include "tests/support/StoreFixture.h"

namespace dash {
namespace {

class Navigation : public test::StoreFixture {
protected:
    // The world, the scene list and the store come from the base fixture. Each load overwrites the
    // pointers below, so a component pointer copied before an open must not be used after it.
    Navigation() {
        for (const char* name : {"First", "Second", "Third"})
            scenes->add(name, [this](World& w) {
                Object& menu = w.create("Menu");
                mainMenu = &menu.add<MainMenu>();
                loader = &menu.add<MainMenuLoader>();
                stepper = &menu.add<LoadMainMenuScene>();
                Object& labelObject = w.create("CoinLabel");
                label = &labelObject.add<TextLabel>();
                menu.add<ScoreLoader>().scoreText = Ref<TextLabel>(*label);
                best = &w.create("BestLabel").add<TextLabel>();
                menu.add<BestDistanceLoader>().bestText = Ref<TextLabel>(*best);
            });
    }
    // The frame after the load lets the new components start, which is when the labels get their
    // text.
    void open(int index) {
        loadScene(world, index);
        world.runFrame(1.f / 60.f);
    }

public:
    // These are public because the case table's lambdas reach them through a plain Navigation
    // reference, which protected access would refuse even inside a test derived from it.
    MainMenu* mainMenu = nullptr;
    MainMenuLoader* loader = nullptr;
    LoadMainMenuScene* stepper = nullptr;
    TextLabel* label = nullptr;
    TextLabel* best = nullptr;
};

TEST_F(Navigation, EachOperationStepsOneSceneFromTheActiveOne) {
    struct Case {
        const char* operation;
        std::function<void(Navigation&)> call;
        int expected;
    };
    const Case cases[] = {
        {"PlayGame", [](Navigation& n) { n.mainMenu->PlayGame(); }, 2},
        {"LoadNextScene", [](Navigation& n) { n.stepper->LoadNextScene(); }, 2},
        {"MainMenuLoad", [](Navigation& n) { n.loader->MainMenuLoad(); }, 0},
        {"LoadPreviousScene", [](Navigation& n) { n.stepper->LoadPreviousScene(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Scene 1 is the middle of three, so a step either way stays in the list: 1 + 1 = 2 and 1
        // - 1 = 0. Reopening it frees each case from the one before.
        open(1);
        c.call(*this);
        world.runFrame(1.f / 60.f);
        EXPECT_EQ(world.sceneIndex(), c.expected);
    }
}

TEST_F(Navigation, AStepOutsideTheListIsReportedAndTheSceneStays) {
    open(0);
    // One step back from scene 0 asks for scene -1, which must be refused with a log line and not
    // wrap round to the last scene.
    loader->MainMenuLoad();
    world.runFrame(1.f / 60.f);
    EXPECT_EQ(world.sceneIndex(), 0);
    EXPECT_NE(world.logLines().back().find("cannot load scene -1"), std::string::npos);
}

TEST_F(Navigation, MenuShowsTheTotalAndTheBestDistanceAsTheyWereWhenTheScreenStarted) {
    open(0);
    EXPECT_EQ(label->text(), "Coins : 0");
    EXPECT_EQ(best->text(), "BEST: 0");
    // The values go straight into the store, past the labels, so only components that start anew
    // can pick them up.
    saved::kCoins.write(*store, 75);
    saved::kBestDistance.write(*store, 41);
    world.runFrame(1.f / 60.f);
    EXPECT_EQ(label->text(), "Coins : 0") << "a later change shows only after a reload";
    open(0);
    EXPECT_EQ(label->text(), "Coins : 75");
    EXPECT_EQ(best->text(), "BEST: 41");
}

TEST_F(Navigation, QuitGameAsksToQuitAndWritesNothing) {
    open(0);
    mainMenu->QuitGame();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(store->list().empty());
}

}  // namespace
}  // namespace dash
