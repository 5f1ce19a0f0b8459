/*
 * Checks through a live world which material a SkinSetter gives a body and its two hands, and
 * which children a PopulateGrid makes from its template. The skin tests write a number to the
 * store, build the character, run a frame and only then read the Look parts, because the skin is
 * chosen in that frame. The grid test builds a new world for each count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/look/Look.h"
#include "game/shop/PopulateGrid.h"
#include "game/shop/SkinSetter.h"
#include "tests/support/StoreFixture.h"

namespace dash {
namespace {

class SkinSetterTest : public test::StoreFixture {
protected:
    /// A character with both hands, every renderer switched off as a scene may leave them, dressed by a
    /// SkinSetter holding "Skin0".."Skin20".
    void makeCharacter() {
        body = &world.create("MainCharacter");
        for (const char* hand : {"LeftHand", "RightHand"})
            world.create(hand, body).add<Look>().setEnabled(false);
        body->add<Look>().setEnabled(false);
        auto& setter = body->add<SkinSetter>();
        // Entries run from Skin0 to Skin20, so 20 is the last valid index and 21 is the first past
        // the end.
        for (int skin = 0; skin < 21; ++skin)
            setter.material.push_back("Skin" + std::to_string(skin));
    }
    std::vector<const Look*> parts() const {
        return {body->get<Look>(), body->child("LeftHand")->get<Look>(),
                body->child("RightHand")->get<Look>()};
    }

    // Set by makeCharacter and owned by the world, so it is stale once the body is destroyed.
    Object* body = nullptr;
};

TEST_F(SkinSetterTest, BodyAndHandsWearTheStoredSkinSwitchedOn) {
    struct Case {
        std::optional<int> stored;
        const char* worn;
    };
    // The store is shared by the three passes, so the case with nothing stored has to come first.
    // An index past the end falls back to Skin0.
    for (const Case& each : {Case{std::nullopt, "Skin0"}, Case{20, "Skin20"}, Case{21, "Skin0"}}) {
        SCOPED_TRACE(each.worn);
        if (each.stored) store->writeInt("MaterialNumber", *each.stored);
        makeCharacter();
        world.runFrame(1.f / 60.f);
        for (const Look* part : parts()) {
            EXPECT_TRUE(part->enabled());
            EXPECT_EQ(part->material, each.worn);
        }
        // The next pass creates objects with the same names, so this character goes first.
        world.destroy(*body);
        world.runFrame(1.f / 60.f);
    }
}

TEST_F(SkinSetterTest, KeepsItsSkinForTheSceneWhateverElseChanges) {
    store->writeInt("MaterialNumber", 4);
    makeCharacter();
    world.runFrame(1.f / 60.f);
    store->writeInt("MaterialNumber", 9);
    // Expecting Skin4 here after the next frame shows that the skin is put on again, and that it
    // comes from the number read at the start and not from the new 9.
    body->child("LeftHand")->get<Look>()->material = "Painted";
    world.runFrame(1.f / 60.f);
    for (const Look* part : parts())
        EXPECT_EQ(part->material, "Skin4");
}

TEST(PopulateGridTest, MakesThatManyChildrenPlacedByTheTemplate) {
    for (int count : {3, 0, -2}) {
        World world;
        Object& cell = world.create("Cell");
        cell.transform().setLocalPosition({1.f, 2.f, 3.f});
        // An inactive template is still copied.
        cell.setActive(false);
        Object& grid = world.create("Grid");
        // A copy that kept its world position would have local x = 1 - 10 = -9, so the check for
        // (1, 2, 3) shows that the template's position is taken as local to the grid.
        grid.transform().setPosition({10.f, 0.f, 0.f});
        auto& populate = grid.add<PopulateGrid>();
        populate.cellTemplate = cell.ref();
        populate.numberToCreate = count;
        world.runFrame(1.f / 60.f);
        ASSERT_EQ(static_cast<int>(grid.children().size()), std::max(count, 0)) << count;
        for (const Object* copy : grid.children()) {
            EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1.f, 2.f, 3.f));
            EXPECT_EQ(copy->name(), "Cell");
        }
    }
}

}  // namespace
}  // namespace dash
