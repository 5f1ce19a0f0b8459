/*
 * Checks the life of confetti pieces, from the throw through flight and landing to expiry, by
 * stepping a World in fixed frames of a sixtieth of a second and reading the component's pieces
 * afterwards. The tests set the component's fields between its creation and the first frame,
 * because a burst is thrown inside a step and not by the call that asks for it. Each test builds
 * its own World, so ids, random state and log lines start afresh. The times in the checks follow
 * from the 2 s lifetime that the shared helper sets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/look/Confetti.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

void runSeconds(World& world, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands a hair under
    // a whole number loses no frame: 0.7 s gives 42 frames, 0.15 s gives 9.
    for (int i = 0, frames = static_cast<int>(seconds * 60.f + 0.5f); i < frames; ++i)
        world.runFrame(kFrame);
}

float highest(const Confetti& confetti) {
    // With no pieces this start value is what comes back, so a check that something is high up
    // fails on an empty burst.
    float top = -1e9f;
    for (const Confetti::Piece& piece : confetti.pieces())
        top = std::max(top, piece.position.y);
    return top;
}

Confetti& confettiAt(World& world, const glm::vec3& position) {
    Object& object = world.create("Confetti");
    object.transform().setPosition(position);
    Confetti& confetti = object.add<Confetti>();
    confetti.count = 30;
    confetti.lifetime = 2.f;
    return confetti;
}

TEST(Confetti, PiecesFlyUpFallToTheGroundAndExpire) {
    World world;
    Confetti& confetti = confettiAt(world, {2.f, 1.f, 3.f});
    EXPECT_TRUE(confetti.bursting());  // thrown at the next step, from where the object then stands
    world.runFrame(kFrame);
    ASSERT_EQ(confetti.pieces().size(), 30u);
    runSeconds(world, 0.2f);
    EXPECT_GT(highest(confetti), 1.2f);  // on their way up
    runSeconds(world, 1.f);
    for (const Confetti::Piece& piece : confetti.pieces()) {
        EXPECT_GE(piece.position.y, 0.f);  // never below the ground
        EXPECT_LT(piece.position.y, highest(confetti) + 1e-3f);
    }
    // Each piece lives 70 to 100 % of the lifetime.
    runSeconds(world, 0.15f);  // 1.35 s after the burst: all alive still
    // 1 + 12 + 60 + 9 = 82 frames have run by now, and the shortest life is 70 % of 2 s, which is
    // 1.4 s. A longer run before this line would let the first pieces expire.
    EXPECT_EQ(confetti.pieces().size(), 30u);
    runSeconds(world, 0.7f);  // 2.05 s: all gone
    EXPECT_TRUE(confetti.pieces().empty());
    EXPECT_FALSE(confetti.bursting());
    EXPECT_EQ(world.service<ConfettiSystem>().activeBursts(), 0u);
}

TEST(Confetti, GroundedPiecesRestWhereTheyLanded) {
    World world;
    Confetti& confetti = confettiAt(world, {0.f, 0.5f, 0.f});
    // The shortest life is now 7 s and the test ends after 5 s, so no piece expires and the
    // indices of both lists keep matching.
    confetti.lifetime = 10.f;
    runSeconds(world, 4.f);
    // A copy, since the component's own list goes on being stepped and would otherwise be compared
    // with itself.
    const std::vector<Confetti::Piece> landed = confetti.pieces();
    ASSERT_EQ(landed.size(), 30u);
    runSeconds(world, 1.f);
    for (std::size_t i = 0; i < landed.size(); ++i) {
        EXPECT_EQ(confetti.pieces()[i].position, landed[i].position);
        EXPECT_EQ(landed[i].position.y, 0.f);
    }
}

TEST(Confetti, SameIdsThrowTheSamePiecesAndTheGamesRandomIsUntouched) {
    // Each run gets a new World, so the objects are created in the same order with the same ids,
    // which is what the pieces depend on.
    auto run = [](std::vector<Confetti::Piece>& out, std::uint32_t& nextDraw) {
        World world;
        world.random().seed(7);
        Confetti& confetti = confettiAt(world, {0.f, 1.f, 0.f});
        runSeconds(world, 0.5f);
        out = confetti.pieces();
        // Drawn after the burst: had the confetti taken even one number from the world's
        // generator, this draw would be a later one in the sequence.
        nextDraw = static_cast<std::uint32_t>(world.random().range(0, 1 << 30));
    };
    std::vector<Confetti::Piece> first, second;
    std::uint32_t firstDraw = 0, secondDraw = 0;
    run(first, firstDraw);
    run(second, secondDraw);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].position, second[i].position);
    // The same seed with no world around it gives the first draw of the sequence, which both runs
    // must still have had ahead of them.
    Random untouched(7);
    EXPECT_EQ(firstDraw, static_cast<std::uint32_t>(untouched.range(0, 1 << 30)));
}

TEST(Confetti, ATemplateBurstsOnlyInItsCopiesWhereTheyArePut) {
    World world;
    Object& pattern = world.create("Pattern");
    // Switched off before the component is added, so the pattern has no active moment in which it
    // could burst.
    pattern.setActive(false);
    pattern.add<Confetti>().count = 10;
    Object& copy = world.copy(pattern);
    copy.transform().setPosition({5.f, 1.f, -4.f});
    copy.setActive(true);
    world.runFrame(kFrame);
    EXPECT_TRUE(pattern.get<Confetti>()->pieces().empty());
    const auto& pieces = copy.get<Confetti>()->pieces();
    ASSERT_EQ(pieces.size(), 10u);
    // The margin is for how far a piece may be from the object after the one frame; a burst thrown
    // from the pattern's place would be more than 6 away.
    EXPECT_LT(glm::distance(pieces[0].position, glm::vec3(5.f, 1.f, -4.f)), 0.2f);
}

TEST(Confetti, BurstThrowsMoreAndTimeScaleZeroHoldsThePieces) {
    World world;
    Confetti& confetti = confettiAt(world, {0.f, 1.f, 0.f});
    confetti.burstOnStart = false;
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_TRUE(confetti.pieces().empty());
    // Requests add up until the next step: two bursts of 30 give the 60 pieces expected below.
    confetti.burst();
    confetti.burst();
    world.runFrame(kFrame);
    ASSERT_EQ(confetti.pieces().size(), 60u);
    world.setTimeScale(0.f);
    const glm::vec3 held = confetti.pieces()[0].position;
    // Five seconds of frames is well past the 2 s lifetime, so the unchanged count shows that
    // ageing stops along with movement.
    runSeconds(world, 5.f);
    EXPECT_EQ(confetti.pieces()[0].position, held);
    EXPECT_EQ(confetti.pieces().size(), 60u);
}

TEST(Confetti, ABadColourIsReportedOnceAndLeftOut) {
    World world;
    Confetti& confetti = confettiAt(world, {0.f, 1.f, 0.f});
    confetti.colours = {"#FF0000", "red"};
    // Comes on top of the burst on start, so the colours are used for two throws of 30 while the
    // bad one may be reported just once.
    confetti.burst();
    world.runFrame(kFrame);
    ASSERT_EQ(confetti.pieces().size(), 60u);
    for (const Confetti::Piece& piece : confetti.pieces())
        EXPECT_EQ(piece.colour, (Colour{1.f, 0.f, 0.f, 1.f}));
    int reports = 0;
    for (const std::string& line : world.logLines())
        reports += line.find("colour \"red\" is not #RRGGBB") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace dash
