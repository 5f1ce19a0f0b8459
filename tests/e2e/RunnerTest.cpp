// The runner as a player meets it: the real scene files, the headless session, physics and the
// simulated advertising service, with a fresh store in a temporary directory.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/ads/SimulatedAds.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/look/Camera.h"
#include "engine/look/TrackPaint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/common/CheckRules.h"
#include "game/runner/CoinFlight.h"
#include "game/runner/PlayerMovement.h"
#include "hosts/common/InputScript.h"
#include "hosts/common/Session.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

using test::kContent;

class RunnerGame : public test::GameSession {
protected:
    /// Opens the game at the runner, reached through the main menu, and runs its first frames.
    void open(const std::function<void(SqliteStore&)>& before = {}, std::uint32_t seed = 1) {
        openAt("Runner", before, seed);
    }

    Object& player() { return *world().find("Player"); }
    PlayerMovement& controller() { return *player().get<PlayerMovement>(); }
    bool runEnded() { return !controller().enabled(); }

    /// Puts a copy of a template on the track `ahead` units in front of the character, in its lane, as
    /// its spawner would (the spawners' own copies come later: the first obstacle arrives after 5 s).
    Object& place(std::string_view templateName, float ahead) {
        Object* pattern = named(templateName);
        EXPECT_NE(pattern, nullptr) << templateName;
        Object& made = world().copy(*pattern);
        const glm::vec3 at = player().transform().position();
        made.transform().setPosition({at.x, made.tag() == "Shield" ? 6.88f : 6.5f, at.z + ahead});
        made.setActive(true);
        return made;
    }
    void script(const std::string& lines) {
        std::string error;
        auto parsed = InputScript::parse(lines, "test-input", error);
        ASSERT_TRUE(parsed) << error;
        session->setScript(std::move(*parsed));
    }
    SoundSource& music() { return *world().find("BackgroundMusic")->get<SoundSource>(); }
    /// A script line's time `seconds` from now (script times count from the session's start).
    std::string fromNow(double seconds) { return std::to_string(world().unscaledTime() + seconds); }
};

TEST(RunnerContent, CheckerAcceptsTheScenes) {
    const std::vector<std::string> faults = checkContent(kContent, gameCheckRules());
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(RunnerGame, FirstSecondsShowTheLabelsAndTheTicker) {
    open();
    EXPECT_EQ(text("CoinsText"), "Coins : 0");
    EXPECT_EQ(text("BestText"), "BEST: 0");
    EXPECT_EQ(text("DistanceText"), "1");
    EXPECT_FALSE(shown("Joystick")) << "an empty store steers by tilt";
    EXPECT_NE(world().find("BackgroundMusic"), nullptr) << "the music came along from the main menu";
    EXPECT_LT(named("MainCamera")->transform().forward().y, 0.f) << "the camera looks down at the track";
    const float startZ = player().transform().position().z;
    run(1.1 - kDt);
    EXPECT_EQ(text("DistanceText"), "3");
    const glm::vec3 at = player().transform().position();
    EXPECT_NEAR(at.z - startZ, 1.1f * 12.f, 0.5f);
    EXPECT_GE(at.y, PlayerMovement::kFallHeight) << "the character runs on the track";
    EXPECT_NEAR(at.x, 0.f, 1e-3f);
    EXPECT_FALSE(runEnded());
}

// The coin template is a row of coins along the track: each one the character runs through counts.
TEST_F(RunnerGame, ARowOfCoinsInTheWayIsCollectedCoinByCoin) {
    open([](SqliteStore& store) { store.writeInt("Coins", 7); });
    Object& row = place("Coin", 10.f);
    const int coins = static_cast<int>(row.children().size());
    ASSERT_GE(coins, 1);
    EXPECT_TRUE(runUntil([&] { return row.children().empty(); }, 3.0));
    EXPECT_EQ(stored("Coins"), 7 + coins);
    EXPECT_EQ(text("CoinsText"), "Coins : " + std::to_string(7 + coins));
    EXPECT_FALSE(runEnded());
}

// A collected coin flies to the counter, which swells as it lands and settles back.
TEST_F(RunnerGame, ACollectedCoinFliesToTheCounterWhichSwellsAsItLands) {
    open();
    const TextLabel& counter = *named("CoinsText")->get<TextLabel>();
    const CoinFlight& flight = *named("CoinFlight")->get<CoinFlight>();
    Object& row = place("Coin", 6.f);
    ASSERT_TRUE(runUntil([&] { return flight.flying() > 0; }, 2.0));
    const Image& coin = *world().find("FlyingCoin")->get<Image>();
    const float startY = coin.anchor.y;
    run(0.2);
    EXPECT_LT(coin.anchor.y, startY) << "on its way up to the counter";
    ASSERT_TRUE(runUntil([&] { return row.children().empty() && flight.flying() == 0; }, 3.0));
    EXPECT_GT(counter.drawnScale(), 1.f);
    EXPECT_EQ(world().find("FlyingCoin"), nullptr) << "every coin landed";
    run(TextLabel::kPulseSeconds + 0.05);
    EXPECT_FLOAT_EQ(counter.drawnScale(), 1.f);
}

TEST_F(RunnerGame, ObstacleEndsTheRunAndTheSceneRestartsTwoSecondsLater) {
    open([](SqliteStore& store) { store.writeInt("Coins", 250); });
    Object& camera = *named("MainCamera");
    place("Obstacle", 4.f);
    // The shake starts from where the camera was when the obstacle was hit, at the frame's physics step.
    glm::vec3 cameraAt = camera.transform().position();
    ASSERT_TRUE(runUntil(
        [&] {
            if (runEnded()) return true;
            cameraAt = camera.transform().position();
            return false;
        },
        1.0));
    const double endedAt = world().time();
    EXPECT_EQ(stored("Coins"), 150);
    EXPECT_TRUE(shown("Minus100"));
    EXPECT_EQ(stored("CountForAd"), 2);
    EXPECT_GT(stored("BestDistance"), 0);
    EXPECT_EQ(camera.parent(), nullptr) << "the camera stays where the run ended";
    EXPECT_FALSE(player().get<RigidBody>()->useGravity()) << "the character is thrown";
    run(0.3);
    const glm::vec3 shaking = camera.transform().position();
    EXPECT_NE(shaking, cameraAt);
    run(0.3);
    const glm::vec3 settled = camera.transform().position();
    // The shake records the camera after the hit's own physics step, which pushes the body back a little.
    EXPECT_LT(glm::length(settled - cameraAt), 0.05f) << "back where the shake began";
    run(0.5);
    EXPECT_EQ(camera.transform().position(), settled) << "and left there";

    const std::int64_t loads = count("scene.load");
    ASSERT_TRUE(runUntil([&] { return count("scene.load") > loads; }, 2.0));
    EXPECT_NEAR(world().time() - endedAt, 2.0, 3 * kDt);
    EXPECT_EQ(world().sceneName(), "Runner");
    EXPECT_EQ(text("CoinsText"), "Coins : 150") << "the new run starts from the saved total";
    EXPECT_EQ(text("DistanceText"), "1");
}

TEST_F(RunnerGame, ShieldAbsorbsTheObstacleAndTheRunGoesOn) {
    open([](SqliteStore& store) { store.writeInt("Coins", 250); });
    const ObjectRef shield = place("Shield", 3.f).ref();
    const ObjectRef obstacle = place("Obstacle", 9.f).ref();
    ASSERT_TRUE(runUntil([&] { return !shield.alive(); }, 1.0));
    EXPECT_TRUE(shown("ShieldImage"));
    ASSERT_TRUE(runUntil([&] { return !obstacle.alive(); }, 1.0));
    EXPECT_FALSE(shown("ShieldImage"));
    run(0.5);
    EXPECT_FALSE(runEnded());
    EXPECT_EQ(stored("Coins"), 250);
    EXPECT_EQ(stored("CountForAd"), -1) << "nothing counted";
}

struct PenaltyCase {
    int before;
    int after;
    bool lossShown;
};

class RunnerPenalty : public RunnerGame, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(RunnerPenalty, ObstacleTakes100OnlyFrom102) {
    const PenaltyCase c = GetParam();
    open([&](SqliteStore& store) { store.writeInt("Coins", c.before); });
    place("Obstacle", 4.f);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0));
    EXPECT_EQ(stored("Coins"), c.after);
    EXPECT_EQ(text("CoinsText"), "Coins : " + std::to_string(c.after));
    EXPECT_EQ(shown("Minus100"), c.lossShown);
}

INSTANTIATE_TEST_SUITE_P(Threshold, RunnerPenalty,
                         ::testing::Values(PenaltyCase{101, 101, false}, PenaltyCase{102, 2, true}));

TEST_F(RunnerGame, FirstMysteryBoxAlwaysWins) {
    open();
    const ObjectRef box = place("MisteryBox", 4.f).ref();
    ASSERT_TRUE(runUntil([&] { return !box.alive(); }, 1.0));
    EXPECT_EQ(stored("Coins"), 100);
    EXPECT_TRUE(shown("Plus100"));
    EXPECT_EQ(session->store().readString("MisteryBoxFirstTime", "absent"), "No");
    run(2.1);
    EXPECT_FALSE(shown("Plus100"));
}

// On a phone a full-screen advertisement takes the screen and the game waits for it: the run that asked
// for it stays where it crashed, and its restart comes two seconds of play after the card closes.
TEST_F(RunnerGame, FourObstacleGameOversAskForOneAdvertisementThatHoldsTheGameWhileItShows) {
    open();
    for (int run = 1; run <= 3; ++run) {
        place("Obstacle", 4.f);
        ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0)) << "run " << run;
        EXPECT_EQ(count("ad.request"), 0) << "run " << run;
        const std::int64_t loads = count("scene.load");
        ASSERT_TRUE(runUntil([&] { return count("scene.load") > loads; }, 2.5));
        frames(1);
    }
    place("Obstacle", 4.f);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0));
    EXPECT_EQ(count("ad.request"), 1);
    EXPECT_EQ(stored("CountForAd"), 1);
    // The full-screen placement has loaded by now: it shows, and the music is muted while it does.
    ASSERT_TRUE(runUntil([&] { return count("ad.started") == 1; }, 0.5));
    frames(1);
    ASSERT_TRUE(world().suspended());
    EXPECT_EQ(count("frame.suspended"), 1);
    EXPECT_TRUE(music().mute());
    const double playedUntil = world().time();
    const glm::vec3 thrownTo = player().transform().position();
    const std::int64_t loads = count("scene.load");
    script("0.1 tilt 1\n0.2 click PauseButton\n");
    ASSERT_TRUE(runUntil([&] { return count("ad.finished") == 1; }, SimulatedAds::kShowSeconds + 0.5));
    EXPECT_EQ(world().time(), playedUntil) << "no game time passes behind the card";
    EXPECT_EQ(player().transform().position(), thrownTo) << "nor does physics";
    EXPECT_EQ(count("scene.load"), loads) << "the restart, and the menu button pressed meanwhile, wait";
    EXPECT_FALSE(music().mute());
    frames(1);
    EXPECT_FALSE(world().suspended());
    EXPECT_EQ(count("frame.resumed"), 1);
    EXPECT_NE(player().transform().position(), thrownTo) << "the thrown character flies on";
    ASSERT_TRUE(runUntil([&] { return count("scene.load") > loads; }, 2.5));
    EXPECT_EQ(world().sceneName(), "Runner");
    EXPECT_FALSE(world().heldFor("pause")) << "the click that came during the advertisement never arrived";
    EXPECT_EQ(stored("Coins", 0), 0) << "an interstitial pays nothing";
}

// "+50 AD" does nothing until the video has loaded, so until then it shows that it cannot be used; the
// screen asking is not an advertisement request. It is offered on the run-end card.
TEST_F(RunnerGame, RewardButtonIsClickableOnlyWhileTheVideoIsReady) {
    open();
    const Button& reward = *named("RewardButton")->get<Button>();
    run(1.5);  // the run ends a while before the video has loaded, and is still on its card when it has
    place("Obstacle", 4.f);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0));
    frames(1);
    EXPECT_FALSE(reward.interactable);
    ASSERT_TRUE(runUntil([&] { return reward.interactable; }, SimulatedAds::kLoadSeconds + 0.5));
    EXPECT_EQ(count("ad.request"), 0);
    script(fromNow(0.05) + " click RewardButton\n");
    ASSERT_TRUE(runUntil([&] { return count("ad.started") == 1; }, 0.5));
    frames(1);
    EXPECT_FALSE(reward.interactable) << "nothing more to show while it plays";
}

TEST_F(RunnerGame, FallingOffTheTrackEndsTheRunWithoutCounting) {
    open();
    script("0.5 tilt 1\n");
    ASSERT_TRUE(
        runUntil([&] { return player().transform().position().y < PlayerMovement::kFallHeight; }, 3.0));
    const double fellAt = world().time();
    EXPECT_TRUE(controller().enabled()) << "a fall leaves the controller running";
    EXPECT_GT(stored("BestDistance"), 0);
    const std::int64_t loads = count("scene.load");
    ASSERT_TRUE(runUntil([&] { return count("scene.load") > loads; }, 2.5));
    EXPECT_NEAR(world().time() - fellAt, 2.0, 3 * kDt);
    EXPECT_EQ(stored("CountForAd"), -1);
    EXPECT_EQ(count("ad.request"), 0);
}

TEST_F(RunnerGame, TheRoadsEdgesAreRaisedKerbsOnTheTrackThatStopNothing) {
    open();
    run(1.0);
    const Object& ground = *named("Ground");
    const glm::vec3 road = ground.transform().position(), roadSize = ground.transform().lossyScale();
    const float roadTop = road.y + roadSize.y * 0.5f;
    for (const float side : {-1.f, 1.f}) {
        SCOPED_TRACE(side);
        const Object& kerb = *named(side < 0.f ? "EdgeLeft" : "EdgeRight");
        // Carried by the track, so it stays along the road wherever the track is moved on to.
        EXPECT_EQ(kerb.parent(), &ground);
        const glm::vec3 at = kerb.transform().position(), size = kerb.transform().lossyScale();
        EXPECT_NEAR(at.x * side + size.x * 0.5f, roadSize.x * 0.5f, 1e-3f) << "flush with the road's side";
        EXPECT_GE(size.x, 0.4f) << "wide enough to see from the camera";
        EXPECT_NEAR(at.y - size.y * 0.5f, roadTop, 1e-3f);
        EXPECT_GE(size.y, 0.1f) << "raised above the road";
        EXPECT_NEAR(size.z, roadSize.z, 1e-2f) << "along the whole track";
        EXPECT_NE(kerb.get<TrackPaint>(), nullptr) << "striped";
        EXPECT_EQ(kerb.get<BoxCollider>(), nullptr) << "decoration: the road's edge stays a fall";
    }
}

struct RewardCase {
    const char* ending;
    int coinsAfter;
    bool reloads;
};

class RewardedVideo : public RunnerGame, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedVideo, PaysOnlyWhenWatchedToTheEnd) {
    const RewardCase c = GetParam();
    open([](SqliteStore& store) { store.writeInt("Coins", 70); });
    // The placement is ready 3 s after the advertising service starts with the runner; the run is over
    // by then, and the card offers it.
    run(2.9);
    place("Obstacle", 4.f);
    ASSERT_TRUE(runUntil([&] { return runEnded(); }, 1.0));
    script(fromNow(0.4) + " click RewardButton\n" + fromNow(0.9) + " ads " + c.ending + "\n");
    const std::int64_t loads = count("scene.load");
    ASSERT_TRUE(runUntil([&] { return count("ad.started") == 1; }, 1.0));
    frames(1);
    EXPECT_TRUE(music().mute());
    ASSERT_TRUE(runUntil([&] { return count("ad.finished") == 1; }, 1.0));
    frames(2);
    EXPECT_FALSE(music().mute());
    EXPECT_EQ(stored("Coins"), c.coinsAfter);
    EXPECT_EQ(count("scene.load") > loads, c.reloads) << "a skip leaves the reload to the run's end";
    EXPECT_EQ(text("CoinsText"), "Coins : " + std::to_string(c.reloads ? c.coinsAfter : 70));
}

INSTANTIATE_TEST_SUITE_P(Endings, RewardedVideo,
                         ::testing::Values(RewardCase{"finish", 120, true}, RewardCase{"skip", 70, false}));

class IdleRunner : public RunnerGame, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(IdleRunner, APlayerWhoDoesNotSteerMeetsAnObstacleWithinAMinute) {
    open({}, GetParam());
    EXPECT_TRUE(runUntil([&] { return runEnded(); }, 60.0));
    EXPECT_GE(player().transform().position().y, PlayerMovement::kFallHeight - 0.5f) << "not a fall";
}

INSTANTIATE_TEST_SUITE_P(Seeds, IdleRunner, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
}  // namespace dash
