/*
 * Runs the advertisement manager in a small world against a simulated ad service, a real SQLite
 * store and a persistent music source. The fixture loads a scene whose builder adds the manager,
 * and each test then plays an advertisement, moves time on in frames of 0.1 s and reads coins,
 * mute state, load count and listener count. The reward path goes from the service's result
 * through the manager to the store and on to a scene reload, which replaces the manager but keeps
 * the music and the service. Tests that play a rewarded video must first let the placements load,
 * which startRewarded does.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/ads/SimulatedAds.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SqliteStore.h"
#include "game/common/SavedKeys.h"
#include "game/menus/AdManager.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

/// Sets a scene-authored string field by its name, as a scene file would.
void setField(Component& component, const std::string& name, const std::string& value) {
    // The field is found through the component's class description, and its address comes back
    // untyped. The cast below is right only for std::string fields, so no other kind may be named
    // here.
    const FieldInfo* field = component.componentClass().field(name);
    // A failed ASSERT leaves this helper alone; the calling code carries on.
    ASSERT_NE(field, nullptr) << name;
    *static_cast<std::string*>(field->address(component)) = value;
}

class AdManagerTest : public ::testing::Test {
protected:
    // The store is attached before the scene is loaded, since the manager's rewards are read back
    // from it, and one frame runs so that the tests meet a manager that has already started.
    void SetUp() override {
        std::string report;
        store_ = SqliteStore::open(dir_ / "settings.db", &report);
        ASSERT_TRUE(store_) << report;
        world.setStore(store_.get());
        Object& musicObject = world.create("BackgroundMusic");
        // Persisting the object keeps it through the reward's reload, so the music pointer stays
        // valid for the whole test.
        world.persist(musicObject);
        music = &musicObject.add<SoundSource>();

        auto scenes = std::make_shared<SceneList>();
        // The builder runs again at each load, so loads counts the first load as 1 and a rewarded
        // reload as 2.
        scenes->add("Runner", [this](World& into) {
            ++loads;
            auto& manager = into.create("AdManager").add<AdManager>();
            setField(manager, "playStoreID", "3456789");
            setField(manager, "appStoreID", "3456788");
            manager.isTargetPlayStore = targetPlayStore;
            manager.isTestAd = testAd;
        });
        setScenes(world, scenes);
        loadScene(world, 0);
        world.runFrame(0.1f);
    }

    // Looked up afresh at each call, because a reload replaces the manager and a kept reference
    // would dangle.
    AdManager& manager() { return *world.find("AdManager")->get<AdManager>(); }
    SimulatedAds& ads() { return world.service<SimulatedAds>(); }
    void runSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.2 s gives 12 frames even if the product comes
        // out just under 12.
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame)
            world.runFrame(0.1f);
    }
    int coins() { return saved::kCoins.read(*store_); }

    /// Waits for the placements to load, then shows the rewarded video and lets it start.
    void startRewarded() {
        // The extra 0.2 s is two frames of margin past the load time.
        runSeconds(SimulatedAds::kLoadSeconds + 0.2);
        manager().PlayRewardedVideoAd();
        world.runFrame(0.1f);
        ASSERT_NE(ads().showing(), nullptr);
        EXPECT_TRUE(music->mute());
    }

    // Members are destroyed in reverse order: the world goes first, while the store it points to
    // is still open, and the directory holding the database goes last.
    test::TempDir dir_;
    std::unique_ptr<SqliteStore> store_;
    World world;
    SoundSource* music = nullptr;
    int loads = 0;
    bool targetPlayStore = false;
    bool testAd = true;
};

TEST_F(AdManagerTest, StartsTheServiceWithTheStoreIdentifierAndTestModeOfTheScene) {
    EXPECT_TRUE(ads().initialized());
    EXPECT_EQ(ads().gameId(), "3456788");  // not the Play Store: the App Store's identifier
    EXPECT_TRUE(ads().testMode());
    EXPECT_EQ(ads().listenerCount(), 1u);

    World other;
    auto& manager = other.create("AdManager").add<AdManager>();
    setField(manager, "playStoreID", "3456789");
    // isTestAd keeps its default here, which the last check expects to mean no test mode.
    manager.isTargetPlayStore = true;
    other.runFrame(0.1f);
    EXPECT_EQ(other.service<SimulatedAds>().gameId(), "3456789");
    EXPECT_FALSE(other.service<SimulatedAds>().testMode());
}

TEST_F(AdManagerTest, RewardedVideoWatchedToTheEndPaysFiftyReloadsAndUnmutes) {
    store_->writeInt("Coins", 120);
    startRewarded();
    // Stops about a second short of the end, so payment or unmuting that came early would show.
    // The next 1.2 s cross the end.
    runSeconds(SimulatedAds::kShowSeconds - 1.0);
    EXPECT_TRUE(music->mute());  // muted for the whole show
    EXPECT_EQ(coins(), 120);
    runSeconds(1.2);
    EXPECT_EQ(coins(), 170);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(ads().listenerCount(), 1u);  // the old manager left with its scene, the new one listens
}

TEST_F(AdManagerTest, RewardedVideoWithNoStoredCoinsLeavesFifty) {
    startRewarded();
    ads().finishCurrent(AdResult::Finished);
    world.runFrame(0.1f);
    EXPECT_EQ(coins(), 50);
}

TEST_F(AdManagerTest, RewardedVideoStopsTheTotalAtTheLargestInteger) {
    // Fifty more would overflow a signed int, so the total has to stay where it is.
    store_->writeInt("Coins", std::numeric_limits<int>::max());
    startRewarded();
    ads().finishCurrent(AdResult::Finished);
    world.runFrame(0.1f);
    EXPECT_EQ(coins(), std::numeric_limits<int>::max());
}

TEST_F(AdManagerTest, SkippedOrFailedRewardedVideoAndFinishedInterstitialPayNothingAndDoNotReload) {
    store_->writeInt("Coins", 120);
    // Neither result reloads the scene, so the same manager serves both passes, and startRewarded
    // waits for the next placement to load.
    for (const AdResult result : {AdResult::Skipped, AdResult::Failed}) {
        SCOPED_TRACE(adResultName(result));
        startRewarded();
        ads().finishCurrent(result);
        runSeconds(0.2);
        EXPECT_FALSE(music->mute());
    }
    runSeconds(SimulatedAds::kLoadSeconds);
    manager().PlayInterstitialAd();
    world.runFrame(0.1f);
    ASSERT_NE(ads().showing(), nullptr);
    EXPECT_TRUE(music->mute());
    ads().finishCurrent(AdResult::Finished);
    runSeconds(0.2);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(coins(), 120);
    EXPECT_EQ(loads, 1);
}

TEST_F(AdManagerTest, AdvertisementThatIsNotReadyChangesNothing) {
    manager().PlayInterstitialAd();  // still loading
    manager().PlayRewardedVideoAd();
    // A request made too early is dropped, not kept until the placement has loaded.
    runSeconds(0.5);
    EXPECT_EQ(ads().showing(), nullptr);
    EXPECT_FALSE(music->mute());

    runSeconds(SimulatedAds::kLoadSeconds);
    // By now the loading time has passed, so it is the missing fill that stops this request.
    ads().setFill(false);
    manager().PlayInterstitialAd();
    runSeconds(0.5);
    EXPECT_EQ(ads().showing(), nullptr);
    EXPECT_FALSE(music->mute());
}

TEST_F(AdManagerTest, DestroyedManagerIsNeverCalled) {
    store_->writeInt("Coins", 120);
    startRewarded();
    // The manager goes while its video is showing. The show still runs out, but nobody is left to
    // pay 50 coins or reload the scene.
    world.destroy(*world.find("AdManager"));
    world.runFrame(0.1f);
    EXPECT_EQ(ads().listenerCount(), 0u);
    runSeconds(SimulatedAds::kShowSeconds);
    EXPECT_EQ(ads().showing(), nullptr);
    EXPECT_EQ(coins(), 120);
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace dash
