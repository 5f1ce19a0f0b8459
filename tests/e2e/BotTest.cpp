// The bot as the command line uses it: from the main menu, through the player's inputs only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/look/Camera.h"
#include "engine/scene/ContentLoader.h"
#include "game/runner/Bot.h"
#include "hosts/headless/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

TEST(Bot, StartsFromTheMenuSteersAndCollects) {
    test::TempDir dir;
    std::string error;
    SessionOptions options;
    options.scenes = loadContent(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    ASSERT_TRUE(options.scenes) << error;
    options.dataDir = dir.path();
    std::unique_ptr<Session> session = Session::open(options, error);
    ASSERT_TRUE(session) << error;
    World& world = session->world();
    std::unique_ptr<Bot> bot = makeBot(world, 7);

    float widest = 0.f;
    for (int frame = 0; frame < 90 * 60; ++frame) {
        bot->beforeFrame(world);
        session->frame(1.f / 60.f);
        if (Object* player = world.find("Player"))
            widest = std::max(widest, std::abs(player->transform().position().x));
    }
    EXPECT_EQ(world.sceneName(), "Runner") << "the bot pressed Play";
    EXPECT_GT(widest, 1.f) << "it steers";
    EXPECT_GT(session->store().readInt("Coins", 0), 10);
    const std::string account = bot->account();
    EXPECT_EQ(account.rfind("run 1: distance ", 0), 0u) << account;
    EXPECT_EQ(account.back(), '\n');
}

}  // namespace
}  // namespace dash
