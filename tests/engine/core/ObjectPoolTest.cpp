/*
 * Checks how a world keeps its objects through destroying and freeing: the order they were made
 * in, the lookup of objects made since a count, and handles to slots that are taken again.
 * Destroying hides an object from the game at once, while its slot is freed by a later runFrame,
 * so the tests run a frame wherever they need the freeing itself. Comparing names instead of
 * pointers makes a wrong order readable when a test fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {
namespace {

std::vector<std::string> namesOf(const LiveObjects& objects) {
    std::vector<std::string> names;
    for (const Object* object : objects)
        names.push_back(object->name());
    return names;
}

std::vector<std::string> liveNames(const World& world) {
    return namesOf(world.objects());
}

TEST(ObjectPool, CreationOrderSurvivesFreeingBatchesOfEverySize) {
    World world;
    std::vector<ObjectRef> made;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
        made.push_back(world.create(std::to_string(i)).ref());
    // A batch of one and one of three leave gaps; the third makes the gaps most of the order, which
    // closes them.
    std::vector<int> most{1, 2, 4, 6};
    for (int i = 8; i < 30; ++i)
        most.push_back(i);
    // The batches free 1, 3 and 26 objects. Each gets its own frame before a new object is made,
    // so every newcomer is added after that batch's gaps exist. Its name takes the batch's first
    // number: 3, 0 and 1.
    for (const std::vector<int>& batch : {std::vector<int>{3}, {0, 5, 7}, most}) {
        for (int i : batch)
            world.destroy(made[static_cast<std::size_t>(i)].object());
        world.runFrame(1.f / 60.f);
        world.create("new after " + std::to_string(batch.front()));
    }
    for (int i = 30; i < 40; ++i)
        expected.push_back(std::to_string(i));
    for (const char* late : {"new after 3", "new after 0", "new after 1"})
        expected.emplace_back(late);
    EXPECT_EQ(liveNames(world), expected);
    EXPECT_EQ(world.objects().size(), expected.size());
    EXPECT_EQ(world.find("3"), nullptr);
    ASSERT_NE(world.find("new after 1"), nullptr);
}

TEST(ObjectPool, ObjectsMadeSinceACountAreTheNewOnesThroughGapsAndTheirClosing) {
    World world;
    std::vector<ObjectRef> old;
    for (int i = 0; i < 10; ++i)
        old.push_back(world.create(std::to_string(i)).ref());
    // A count of creations, not a position in the order: freeing older objects later must not
    // shift what it marks.
    const std::uint64_t seen = world.objectsMade();
    EXPECT_TRUE(namesOf(world.objectsMadeSince(seen)).empty());
    world.create("a");
    const ObjectRef b = world.create("b").ref();
    world.destroy(old[4].object());
    world.runFrame(1.f / 60.f);  // a gap among the old ones
    EXPECT_EQ(namesOf(world.objectsMadeSince(seen)), (std::vector<std::string>{"a", "b"}));
    for (int i = 0; i < 8; ++i)
        if (i != 4) world.destroy(old[static_cast<std::size_t>(i)].object());
    world.runFrame(1.f / 60.f);  // most of the order gone: the gaps close
    world.create("c");
    world.destroy(b.object());  // gone for the game, not yet freed
    EXPECT_EQ(namesOf(world.objectsMadeSince(seen)), (std::vector<std::string>{"a", "c"}));
    // b still counts although it is destroyed: a and b are the two creations skipped, which leaves
    // c.
    EXPECT_EQ(namesOf(world.objectsMadeSince(seen + 2)), (std::vector<std::string>{"c"}));
    EXPECT_EQ(namesOf(world.objectsMadeSince(0)), liveNames(world));
    EXPECT_EQ(world.objectsMadeSince(seen).size(), 2u);
    EXPECT_TRUE(namesOf(world.objectsMadeSince(world.objectsMade())).empty());
}

TEST(ObjectPool, AHandleToAFreedObjectNeverNamesItsSlotsNextTenant) {
    World world;
    const ObjectRef gone = world.create("gone").ref();
    world.destroy(gone.object());
    EXPECT_FALSE(gone.alive()) << "gone for the game at once";
    world.runFrame(1.f / 60.f);
    const ObjectRef tenant = world.create("tenant").ref();
    // The same index with a different answer from alive() shows that a handle is told apart by
    // more than its slot.
    EXPECT_EQ(tenant.index(), gone.index()) << "the freed slot is taken again";
    EXPECT_FALSE(gone.alive());
    EXPECT_EQ(world.resolve(gone), nullptr);
    EXPECT_EQ(world.resolve(tenant)->name(), "tenant");
}

}  // namespace
}  // namespace dash
