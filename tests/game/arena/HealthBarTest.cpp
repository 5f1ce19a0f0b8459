#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/arena/EnemyHealth.h"
#include "game/arena/Health.h"
#include "game/arena/HealthBar.h"

namespace dash {
namespace {

constexpr float kDt = 1.f / 60.f;

/// An enemy with its bar on a grandchild, as the scene nests it, live and one frame on.
struct BarFixture {
    World world;
    Object& enemy = world.create("Enemy");
    Object& canvas = world.create("BarCanvas", &enemy);
    Object& fill = world.create("Fill", &canvas);
    EnemyHealth& health = enemy.add<EnemyHealth>();
    Image& image = fill.add<Image>();

    BarFixture() {
        // The arrival sounds every enemy of the scene has: one of them plays at start-up.
        for (Ref<SoundSource>* sound :
             {&health.spawnSound1, &health.spawnSound2, &health.spawnSound3, &health.spawnSound4,
              &health.spawnSound5, &health.spawnSound6, &health.spawnSound7})
            *sound = Ref<SoundSource>(enemy.add<SoundSource>());
        canvas.setActive(false);  // the bar subscribes when it is created, as a copied enemy's does
        auto& bar = canvas.add<HealthBar>();
        // Set the way a scene file sets it: the field is the scene author's, not the game's.
        auto* foreground =
            static_cast<Ref<Image>*>(bar.componentClass().field("foregroundImage")->address(bar));
        *foreground = Ref<Image>(image);
        canvas.setActive(true);
        world.runFrame(kDt);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            world.runFrame(kDt);
    }
};

TEST(HealthBar, SlidesToEachNewValueOverHalfASecond) {
    BarFixture f;
    f.health.ModifyHealth(-10);  // 0.9
    f.frames(14);                // 15 of 30 frames with the hit's own frame
    EXPECT_NEAR(f.image.fillAmount(), 0.95f, 0.002f);
    f.frames(16);
    EXPECT_FLOAT_EQ(f.image.fillAmount(), 0.9f);
}

TEST(HealthBar, TheLastOfOverlappingSlidesEndsLastAndNegativeShowsEmpty) {
    BarFixture f;
    f.health.ModifyHealth(-10);  // 0.9
    f.frames(6);                 // 0.1 s later
    f.health.ModifyHealth(-10);  // 0.8, while the first slide still runs
    f.frames(30);                // 0.6 s after the first hit
    EXPECT_FLOAT_EQ(f.image.fillAmount(), 0.8f);

    f.health.ModifyHealth(-90);  // -0.1
    f.frames(31);
    EXPECT_EQ(f.image.fillAmount(), 0.f);
}

TEST(HealthBar, FrozenTimeHoldsASlideWhereItIs) {
    BarFixture f;
    f.health.ModifyHealth(-50);
    f.frames(10);
    const float held = f.image.fillAmount();
    f.world.setTimeScale(0.f);
    f.frames(60);
    EXPECT_EQ(f.image.fillAmount(), held);
    f.world.setTimeScale(1.f);
    f.frames(30);
    EXPECT_FLOAT_EQ(f.image.fillAmount(), 0.5f);
}

TEST(Health, EachSpacePressLowersItByATenthAndNothingStopsItAtZero) {
    World world;
    Health& health = world.create("Target").add<Health>();
    std::vector<float> heard;
    health.OnHealthPctChanged.subscribe([&](float pct) { heard.push_back(pct); });
    world.runFrame(kDt);
    for (int press = 0; press < 12; ++press) {
        world.service<Input>().pressKey("space");
        world.runFrame(kDt);
        world.runFrame(kDt);  // a frame without a press changes nothing
    }
    ASSERT_EQ(heard.size(), 12u);
    EXPECT_FLOAT_EQ(heard[0], 0.9f);
    EXPECT_FLOAT_EQ(heard[9], 0.f);
    EXPECT_FLOAT_EQ(heard[11], -0.2f);
}

}  // namespace
}  // namespace dash
