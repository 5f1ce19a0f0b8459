// The run-end card, as a player meets it: the real runner scene through the headless session.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/SimulatedAds.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/runner/PlayerMovement.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/Session.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

// Opens the runner scene with chosen stored values and brings about a crash on demand, so that
// each test can read the card that follows.
class RunEndCardGame : public test::GameSession {
protected:
    // The callback receives the store, so a test can set coins, best distance or the crash count
    // for the run it is about to play.
    void open(const std::function<void(SqliteStore&)>& before = {}) { openAt("Runner", before); }
    Object& player() { return *world().find("Player"); }
    // Crashes and falls both show this panel; the title tells them apart.
    bool runEnded() { return shown("RunEndPanel"); }
    // Runs for the given time, then puts an obstacle in the runner's way and waits up to a second
    // for the card. A failed assertion in here leaves only this helper, not the calling test.
    void crashAfter(double seconds) {
        run(seconds);
        Object& obstacle = world().copy(*named("Obstacle"));
        const glm::vec3 at = player().transform().position();
        obstacle.transform().setPosition({at.x, 6.5f, at.z + 4.f});
        // Activated after it has been moved, so that it never takes part from the template's own
        // position.
        obstacle.setActive(true);
        ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0));
    }
    void script(const std::string& lines) {
        std::string error;
        auto parsed = InputScript::parse(lines, "test-input", error);
        ASSERT_TRUE(parsed) << error;
        session->setScript(std::move(*parsed));
    }
    unsigned newBestPlays() { return named("NewBestSound")->get<SoundSource>()->playCount(); }
};

TEST_F(RunEndCardGame, TheCardSaysWhatTheCrashCostAndWhy) {
    struct Case {
        int coins, best;
        const char* cost;
        bool newBest;
        const char* bestLine;
    };
    // The cases sit on both sides of the limit: 250 leaves 150, 101 is kept whole, and 102 leaves
    // 2. A distance of 2 beats a best of 0 but not one of 900.
    const Case cases[] = {
        {250, 0, "-100 COINS: A CRASH COSTS 100 FROM 102 UP", true, "BEST 2"},
        {101, 0, "NO COINS LOST: A CRASH COSTS 100 FROM 102 UP", true, "BEST 2"},
        {102, 900, "-100 COINS: A CRASH COSTS 100 FROM 102 UP", false, "BEST 900"},
    };
    for (const Case& c : cases) {
        open([&](SqliteStore& store) {
            store.writeInt("Coins", c.coins);
            store.writeInt("BestDistance", c.best);
        });
        crashAfter(0.6);
        EXPECT_EQ(text("RunEndTitle"), "CRASH!");
        EXPECT_EQ(text("RunEndDistance"), "DISTANCE 2") << "ticks at 0 and 0.5 s";
        EXPECT_EQ(text("RunEndCost"), c.cost) << c.coins;
        EXPECT_EQ(text("RunEndBest"), c.bestLine);
        EXPECT_EQ(shown("RunEndNewBest"), c.newBest);
        EXPECT_EQ(newBestPlays(), c.newBest ? 1u : 0u) << "NEW BEST! has its own sound";
        EXPECT_EQ(stored("Coins"), c.coins >= 102 ? c.coins - 100 : c.coins) << "the rule is unchanged";
        // Closes this session before the next case opens its own; every case writes both keys, so
        // neither figure carries over.
        session.reset();
    }
}

TEST_F(RunEndCardGame, CoinsTouchedAfterTheCrashStillCountOnTheCard) {
    open();
    crashAfter(0.3);
    EXPECT_EQ(text("RunEndCoins"), "COINS +0");
    Object& coin = world().copy(*named("Coin"));
    // Placed on the character itself, because after the crash it no longer runs towards anything.
    coin.transform().setPosition(player().transform().position());
    coin.setActive(true);
    ASSERT_TRUE(runUntil([&] { return text("RunEndCoins") == "COINS +1"; }, 0.5));
    EXPECT_EQ(stored("Coins"), 1);
}

TEST_F(RunEndCardGame, AFallSaysFellAndTheCameraStaysAboveTheGround) {
    open();
    // No later line takes the tilt back, so the runner keeps drifting until it leaves the track.
    script("0.1 tilt 1\n");
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 3.0));
    EXPECT_EQ(text("RunEndTitle"), "FELL");
    EXPECT_EQ(text("RunEndCost"), "A FALL COSTS NO COINS");
    const Object& camera = *world().find("MainCamera");
    const float cameraHeight = camera.transform().position().y;
    // Shorter than the two seconds before the reload, so the camera reference taken above still
    // belongs to the live scene.
    run(1.8);
    EXPECT_LT(player().transform().position().y, PlayerMovement::kFallHeight - 1.f)
        << "the character falls on";
    EXPECT_EQ(camera.transform().position().y, cameraHeight) << "the camera does not follow it down";
    EXPECT_EQ(stored("CountForAd"), -1) << "a fall still counts nothing";
}

// The fourth crash's advertisement covers the card; the card is there when it closes, with the two
// seconds of the reload still to run; "+50 AD" is offered on it, where the run is over anyway.
TEST_F(RunEndCardGame, TheFourthCrashsCardShowsWhenItsAdvertisementCloses) {
    open([](SqliteStore& store) { store.writeInt("CountForAd", 4); });
    crashAfter(3.2);  // by now both placements have loaded
    ASSERT_TRUE(runUntil([&] { return world().suspended(); }, 0.5));
    // Game time stands still while the world is suspended, so the advertisement uses up none of
    // the reload's two seconds. After the further second run below, the difference is about 1.0,
    // still under 2.0.
    const double crashedAt = world().time();
    ASSERT_TRUE(runUntil([&] { return !world().suspended(); }, SimulatedAds::kShowSeconds + 0.5));
    EXPECT_TRUE(runEnded());
    const Button& reward = *named("RewardButton")->get<Button>();
    EXPECT_TRUE(reward.interactable && named("RewardButton")->activeInHierarchy());
    run(1.0);
    EXPECT_EQ(world().sceneName(), "Runner");
    EXPECT_TRUE(runEnded()) << "still a second to read it";
    EXPECT_LT(world().time() - crashedAt, 2.0);
}

TEST_F(RunEndCardGame, TheRewardIsOfferedOnlyOnTheCardAndPaysThere) {
    open([](SqliteStore& store) { store.writeInt("Coins", 120); });  // the crash takes 100 of them
    EXPECT_FALSE(named("RewardButton")->activeInHierarchy()) << "not in the middle of a run";
    crashAfter(3.1);
    ASSERT_TRUE(runUntil([&] { return named("RewardButton")->get<Button>()->interactable; }, 0.5));
    // Script times count on the unscaled clock from the start of the session, so the click is due
    // at once and the advertisement finishes 0.3 s later.
    const std::string now = std::to_string(world().unscaledTime());
    script(now + " click RewardButton\n" + std::to_string(world().unscaledTime() + 0.3) + " ads finish\n");
    // The reload leads back to the same scene, so its name would show no change; a rise in the
    // load count does.
    const std::int64_t loads = count("scene.load");
    ASSERT_TRUE(runUntil([&] { return count("scene.load") > loads; }, 1.5));
    // 120 less 100 for the crash is 20, and the reward of 50 makes 70.
    EXPECT_EQ(stored("Coins"), 70);
}

}  // namespace
}  // namespace dash
