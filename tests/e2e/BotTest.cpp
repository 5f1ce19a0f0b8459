// The bot as the command line uses it: from the main menu, through the player's inputs only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/ContentLoader.h"
#include "engine/ui/TextLabel.h"
#include "game/runner/Bot.h"
#include "game/runner/PlayerMovement.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

// Thirty seconds at the 1/60 s step that play() uses, so 1800 frames.
constexpr int kFrames = 30 * 60;

// Copies of what a finished game showed and stored, since the session and its data directory are
// gone once play() returns.
struct Played {
    bool firstRunEnded = false;
    float widest = 0.f;
    std::string account;
    int storedCoins = 0;
    std::string coinsLabel;
    std::string distanceLabel;
};

// Thirty seconds from the main menu, with the bot or with nobody at the controls.
Played play(bool withBot) {
    test::TempDir dir;
    std::string error;
    SessionOptions options;
    options.content = loadContent(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    EXPECT_TRUE(options.content) << error;
    options.dataDir = dir.path();
    // With nobody to press Play the session has to open in the runner scene itself; with the bot
    // it starts at the default scene and must find its own way.
    if (!withBot) options.scene = "Runner";
    std::unique_ptr<Session> session = Session::open(options, error);
    EXPECT_TRUE(session) << error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is recorded
    // above and leaves here with an empty result.
    if (!session) return {};
    World& world = session->world();
    // Made in both cases because account() is read at the end; without the bot only its
    // beforeFrame() is left out.
    std::unique_ptr<Bot> bot = makeBot(world, 7);
    Played played;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (withBot) bot->beforeFrame(world);
        session->frame(1.f / 60.f);
        // Looked up again on every frame, since the object may be absent and a scene load can
        // replace it.
        if (Object* player = world.find("Player")) {
            played.widest = std::max(played.widest, std::abs(player->transform().position().x));
            // Once set this stays set, so a crash still counts after a new run has begun with its
            // movement enabled.
            if (!player->get<PlayerMovement>()->enabled()) played.firstRunEnded = true;
        }
    }
    EXPECT_EQ(world.sceneName(), "Runner");
    if (const PlayerMovement* controller = world.find("Player")->get<PlayerMovement>()) {
        played.coinsLabel = controller->scoreText->text();
        played.distanceLabel = controller->currentDistance->text();
    }
    played.account = bot->account();
    played.storedCoins = session->store().readInt("Coins", 0);
    return played;
}

TEST(Bot, DodgesWhereNobodyAtTheControlsCrashesAndReportsWhatTheScreenShows) {
    const Played idle = play(false);
    ASSERT_TRUE(idle.firstRunEnded) << "the track is not empty: a runner left alone meets an obstacle";

    const Played bot = play(true);
    EXPECT_FALSE(bot.firstRunEnded) << "the bot pressed Play, then steered clear for 30 s";
    // Staying near x = 0 would mean it survived without steering.
    EXPECT_GT(bot.widest, 1.f);
    EXPECT_GT(bot.storedCoins, 10) << "and collected on the way";
    // Its account is what the labels say, no more: one run, still going, with their figures.
    EXPECT_EQ(bot.account.find("run 2"), std::string::npos) << bot.account;
    // rfind with position 0 matches only at the very start, so this is a prefix test: the account
    // must open with run 1 and the distance on the label.
    EXPECT_EQ(bot.account.rfind("run 1: distance " + bot.distanceLabel + ", coins +", 0), 0u) << bot.account;
    EXPECT_NE(bot.account.find("(total " + std::to_string(bot.storedCoins) + "), still running"),
              std::string::npos)
        << bot.account << " vs " << bot.coinsLabel;
}

TEST(Bot, PlaysTheArenaUntilOverrunAndStartsAgain) {
    test::TempDir dir;
    std::string error;
    SessionOptions options;
    options.content = loadContent(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    ASSERT_TRUE(options.content) << error;
    options.dataDir = dir.path();
    options.scene = "Arena";
    std::unique_ptr<Session> session = Session::open(options, error);
    ASSERT_TRUE(session) << error;
    World& world = session->world();
    std::unique_ptr<Bot> bot = makeBot(world, 1);
    float turned = 0.f;
    // Two minutes of game time, 7200 frames, which has to hold one whole game and the start of a
    // second.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        bot->beforeFrame(world);
        session->frame(1.f / 60.f);
        // Keeps the largest sideways part of the facing direction, left or right; for a unit
        // vector 0.2 is a turn of about 12 degrees.
        if (Object* character = world.find("MainCharacter"))
            turned = std::max(turned, std::abs(character->transform().forward().x));
    }
    EXPECT_EQ(world.sceneName(), "Arena");
    EXPECT_GT(turned, 0.2f) << "it turns to its targets";
    EXPECT_GT(session->store().readInt("Coins", 0), 0) << "shot money pays";
    const std::string account = bot->account();
    EXPECT_EQ(account.find("arena game 1: "), 0u) << account;
    EXPECT_NE(account.find("overrun"), std::string::npos) << "games end: " << account;
    EXPECT_NE(account.find("arena game 2: "), std::string::npos) << "and start again: " << account;
}

}  // namespace
}  // namespace dash
