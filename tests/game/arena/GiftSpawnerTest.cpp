#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/arena/GiftSpawner.h"

namespace dash {
namespace {

class GiftSpawnerTest : public ::testing::Test {
protected:
    /// An enemy whose spawner holds `count` gift templates, Gift0 onwards, hidden as the arena keeps them.
    GiftSpawner& enemyWithGifts(int count) {
        GiftSpawner& spawner = world.create("Enemy").add<GiftSpawner>();
        for (int i = 0; i < count; ++i) {
            Object& gift = world.create("Gift" + std::to_string(i));
            gift.setActive(false);
            spawner.giftTemplates.push_back(gift.ref());
        }
        world.runFrame(0.f);
        return spawner;
    }

    /// Drops `drops` gifts and counts them by the template they copy; each is removed once counted.
    std::map<std::string, int> drop(GiftSpawner& spawner, int drops) {
        std::map<std::string, int> made;
        for (int i = 0; i < drops; ++i) {
            spawner.SpawnGift();
            for (Object* object : world.objects())
                if (object->activeSelf() && object->name().starts_with("Gift")) {
                    ++made[object->name()];
                    world.destroy(*object);
                }
            world.runFrame(0.f);
        }
        return made;
    }

    World world;
};

TEST_F(GiftSpawnerTest, EachOfTheTwentyGiftsComesAboutOneTimeInTwenty) {
    GiftSpawner& spawner = enemyWithGifts(GiftSpawner::kGiftTemplates);
    const std::map<std::string, int> made = drop(spawner, 2000);
    ASSERT_EQ(made.size(), 20u);
    for (const auto& [name, count] : made) {
        EXPECT_GT(count, 60) << name;
        EXPECT_LT(count, 140) << name;
    }
}

// The draw is the same whatever the scene gives, so a short list leaves every other draw of a seeded
// run where it was; a drop that lands past its end makes nothing and names the template it lacks.
TEST_F(GiftSpawnerTest, AShortListDropsNothingForTheGiftsItLacksAndSaysWhich) {
    GiftSpawner& spawner = enemyWithGifts(GiftSpawner::kGiftTemplates - 1);
    const std::map<std::string, int> made = drop(spawner, 400);
    int drops = 0;
    for (const auto& [name, count] : made)
        drops += count;
    const auto missing = static_cast<int>(
        std::count_if(world.logLines().begin(), world.logLines().end(), [](const std::string& line) {
            return line.find("GiftSpawner has no gift template 19 in giftTemplates") != std::string::npos;
        }));
    EXPECT_GT(missing, 0);
    EXPECT_EQ(drops + missing, 400);
    EXPECT_EQ(made.count("Gift19"), 0u);
}

}  // namespace
}  // namespace dash
