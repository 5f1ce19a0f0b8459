/*
 * Checks which pairs of boxes physics lets meet, going by each collider's layer and mask, and
 * reads the answer from contact logs on both objects. The table of settings runs twice, with a
 * solid falling body and with a trigger one, and the filters are set before the first step. Two
 * plain tests cover a refused layer number and the settings of a copied object.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsHelpers.h"

namespace dash {
namespace {

using test::bodyAt;
using test::boxAt;
using test::PhysicsContactLog;
using test::runSeconds;

// The shift is unsigned because layer 31 lands on the sign bit. bit(3) is 8, while bit(31) is the
// negative int with only its top bit set. The layer must be within 0 to 31.
constexpr int bit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

struct FilterCase {
    const char* name;
    int fallingLayer, fallingMask;
    int targetLayer, targetMask;
    bool meet;
};

class CollisionFilter : public ::testing::TestWithParam<std::tuple<FilterCase, bool>> {};

// A body falls onto a box (a solid landing, or a trigger bullet passing into it): the pair meets only
// when each mask holds the other's layer, and then both sides hear it.
TEST_P(CollisionFilter, PairsMeetOnlyWhenBothMasksHoldTheOthersLayer) {
    const auto& [c, trigger] = GetParam();
    World world;
    Object& target = boxAt(world, "Target", {0.f, 0.f, 0.f}, {4.f, 1.f, 4.f});
    auto& targetLog = target.add<PhysicsContactLog>();
    target.get<BoxCollider>()->setLayer(c.targetLayer);
    target.get<BoxCollider>()->setMask(c.targetMask);
    Object& falling = bodyAt(world, "Falling", {0.f, 2.f, 0.f}, trigger);
    auto& fallingLog = falling.add<PhysicsContactLog>();
    falling.get<BoxCollider>()->setLayer(c.fallingLayer);
    falling.get<BoxCollider>()->setMask(c.fallingMask);

    runSeconds(world, 1.f);
    EXPECT_EQ(targetLog.heard.size(), c.meet ? 1u : 0u);
    EXPECT_EQ(fallingLog.heard.size(), c.meet ? 1u : 0u);
    // A solid body that may not meet the box falls through it.
    if (!trigger) {
        // The target's top is at y 0.5, so a unit body that lands keeps its centre near 1, while
        // one that passes is well below 0 after a second. A trigger passes either way, so its
        // height would prove nothing.
        EXPECT_EQ(falling.transform().position().y < 0.f, !c.meet);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, CollisionFilter,
    ::testing::Combine(::testing::Values(FilterCase{"Defaults", 0, BoxCollider::kEveryLayer, 0,
                                                    BoxCollider::kEveryLayer, true},
                                         FilterCase{"BothAllowEachOther", 3, bit(4), 4, bit(3), true},
                                         FilterCase{"TargetRefusesFalling", 3, bit(4), 4, ~bit(3), false},
                                         FilterCase{"FallingRefusesTarget", 3, ~bit(4), 4, bit(3), false},
                                         FilterCase{"SameLayerLeftOut", 5, ~bit(5), 5, ~bit(5), false},
                                         FilterCase{"TopLayer", 31, bit(2), 2, bit(31), true},
                                         FilterCase{"EmptyMask", 0, 0, 0, BoxCollider::kEveryLayer, false}),
                       ::testing::Bool()),
    [](const auto& entry) {
        return std::string(std::get<0>(entry.param).name) + (std::get<1>(entry.param) ? "Trigger" : "Solid");
    });

TEST(CollisionFilterLayers, ALayerOutsideTheRangeIsReportedAndChangesNothing) {
    World world;
    Object& box = boxAt(world, "Box", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    auto& collider = *box.get<BoxCollider>();
    collider.setLayer(7);
    // These are the nearest values outside each end of the range. Starting from 7 shows that a
    // refused value keeps the old layer and does not reset it to 0.
    for (int wrong : {-1, 32}) {
        collider.setLayer(wrong);
        EXPECT_EQ(collider.layer(), 7);
        EXPECT_NE(world.logLines().back().find("outside 0..31"), std::string::npos);
    }
}

TEST(CollisionFilterLayers, CopiesKeepTheirTemplatesLayerAndMask) {
    World world;
    Object& original = boxAt(world, "Bullet", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, true);
    original.get<BoxCollider>()->setLayer(9);
    original.get<BoxCollider>()->setMask(bit(1) | bit(2));
    const BoxCollider& copied = *world.copy(original).get<BoxCollider>();
    EXPECT_EQ(copied.layer(), 9);
    EXPECT_EQ(copied.mask(), bit(1) | bit(2));
}

}  // namespace
}  // namespace dash
