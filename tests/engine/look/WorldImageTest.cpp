/*
 * Checks that a WorldImage can be found and used as an Image, and how it treats values out of
 * range. Fill amounts are corrected as they are set, while a fill origin is a word that is read
 * when the object joins the world, with a log line if it is unknown.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentClass.h"
#include "engine/ui/WorldImage.h"

namespace dash {
namespace {

TEST(WorldImage, IsAnImageToItsUsersAndClampsItsFill) {
    World world;
    Object& bar = world.create("Bar");
    WorldImage& image = bar.add<WorldImage>();
    // A behaviour holding an image reference finds the world image as an image.
    ASSERT_EQ(bar.get<Image>(), &image);
    EXPECT_TRUE(ComponentRegistry::instance().find("WorldImage")->is("Image"));
    EXPECT_FALSE(ComponentRegistry::instance().find("WorldImage")->isUi);
    struct Case {
        float set, shown;
    };
    // NaN needs its own case: it compares false with both limits, so a plain clamp can let it
    // through.
    for (const Case c : {Case{0.4f, 0.4f}, {1.5f, 1.f}, {-0.1f, 0.f}, {std::nanf(""), 0.f}}) {
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.shown) << c.set;
    }
}

TEST(WorldImage, FillOriginIsOneOfFourEdgesAndAnUnknownOneIsReported) {
    struct Case {
        const char* word;
        FillOrigin origin;
    };
    for (const Case c : {Case{"left", FillOrigin::Left},
                         {"right", FillOrigin::Right},
                         {"bottom", FillOrigin::Bottom},
                         {"top", FillOrigin::Top}}) {
        FillOrigin parsed = FillOrigin::Left;
        ASSERT_TRUE(parseFillOrigin(c.word, parsed)) << c.word;
        EXPECT_EQ(parsed, c.origin) << c.word;
    }
    World world;
    Object& pattern = world.create("Bar");
    pattern.setActive(false);
    // The inactive pattern does not read the bad word, so the report comes from the copy.
    pattern.add<WorldImage>().fillOrigin = "sideways";
    const Object& copy = world.copy(pattern);  // joins the world here, where its fields are read
    // An unknown word leaves the image usable, filling from the left.
    EXPECT_EQ(copy.get<WorldImage>()->origin(), FillOrigin::Left);
    ASSERT_FALSE(world.logLines().empty());
    EXPECT_NE(world.logLines().back().find("fillOrigin \"sideways\" is not left, right, bottom or top"),
              std::string::npos);
}

}  // namespace
}  // namespace dash
