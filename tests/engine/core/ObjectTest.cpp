/*
 * Exercises objects and what hangs on them: placement in the scene tree, lookup by class and by
 * name, and copying of templates, with two small checks of number printing and random ranges at
 * the end. Each test that needs objects builds its own world, so nothing carries over between
 * them. Lookups are asked both before and after a frame where it matters, because a destroyed
 * object is gone for the game before it is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <limits>

#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

using test::Probe;

// Compares each component within an absolute 1e-4, since placements go through rotations that
// leave rounding errors. The bound does not grow with the size of the number, so large coordinates
// have to come out almost exact.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << "," << expected.y << ","
        << expected.z;
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
    for (glm::vec3 angles : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(88.288f, 175.525f, 0),
                             glm::vec3(350, 10, 270)}) {
        const glm::vec3 back = Transform::toEuler(Transform::fromEuler(angles));
        // Equal rotations, compared as rotations (Euler triples are not unique).
        const glm::quat a = Transform::fromEuler(angles);
        const glm::quat b = Transform::fromEuler(back);
        // A quaternion and its negative are the same rotation, so the dot product may come out
        // near 1 or near -1; the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
    }
}

TEST(Transform, OwnAxesFollowTheRotationAndIgnoreScale) {
    World world;
    Object& object = world.create("o");
    object.transform().setLocalScale({3, 3, 3});
    object.transform().rotate({0, 1, 0}, 90.f);
    // The quarter turn about y carries the object's own z axis to world x, so one step forward
    // lands at x = 1. With the scale of 3 applied it would land at 3.
    object.transform().translate({0, 0, 1});
    expectNear(object.transform().position(), {1, 0, 0});
    object.transform().translate({0, 0, 1000}, Space::World);
    expectNear(object.transform().position(), {1, 0, 1000});
}

TEST(Transform, DetachingKeepsTheWorldPlacement) {
    World world;
    Object& character = world.create("character");
    Object& camera = world.create("camera", &character);
    camera.transform().setLocalPosition({0, 3, -6});
    character.transform().setPosition({2, 7, 40});
    character.transform().rotate({0, 1, 0}, 30.f);
    // Taken after the parent has moved and turned, so it holds the combined placement that
    // detaching must turn into the camera's own.
    const glm::vec3 before = camera.transform().position();
    camera.detach();
    expectNear(camera.transform().position(), before);
    character.transform().translate({0, 0, 10});
    expectNear(camera.transform().position(), before);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    World world;
    Object& object = world.create("o");
    object.transform().setPosition({1, 2, 3});
    object.transform().lookAt({1, 2, 13});
    expectNear(object.transform().forward(), {0, 0, 1});
    object.transform().lookAt({11, 2, 3});
    expectNear(object.transform().forward(), {1, 0, 0});
}

TEST(Transform, PlacementThatIsNotFiniteIsRefusedAndReportedOnce) {
    World world;
    Object& parent = world.create("Parent");
    Object& runner = world.create("Runner", &parent);
    runner.transform().setPosition({1.f, 2.f, 3.f});
    const float huge = std::numeric_limits<float>::max();
    runner.transform().translate({huge, 0.f, 0.f});  // the first step still fits
    runner.transform().translate({huge, 0.f, 0.f});  // this one overflows
    runner.transform().setLocalPosition({std::nanf(""), 0.f, 0.f});
    runner.transform().setLocalScale({1.f, INFINITY, 1.f});
    runner.transform().rotate({0.f, 1.f, 0.f}, std::nanf(""));
    // The largest float plus 1 rounds back to itself, which is why x equals huge exactly after the
    // first step. Adding huge again gives infinity, and that step is refused whole: the position
    // stays as it was.
    expectNear(runner.transform().position(), {huge, 2.f, 3.f});
    EXPECT_EQ(runner.transform().localScale(), glm::vec3(1.f));
    EXPECT_EQ(runner.transform().localRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    // Four calls were refused, two for position and one each for scale and rotation, yet the log
    // holds a single line.
    EXPECT_EQ(world.logLines().size(), 1u);
}

TEST(Lookup, FirstActiveOfAClassSkipsHiddenAndGoneObjects) {
    World world;
    Object& hidden = world.create("hidden");
    hidden.add<Probe>();
    hidden.setActive(false);
    Object& first = world.create("first");
    Probe& firstProbe = first.add<Probe>();
    Probe& secondProbe = world.create("second").add<Probe>();
    EXPECT_EQ(world.firstActive<Probe>(), &firstProbe);
    world.destroy(first);
    // No frame has run since the destroy, so the lookup itself has to pass over an object that is
    // not yet freed.
    EXPECT_EQ(world.firstActive<Probe>(), &secondProbe) << "gone at once";
    world.runFrame(0.1f);  // frees the first: the world's list of probes lets go of it
    EXPECT_EQ(world.firstActive<Probe>(), &secondProbe);
    EXPECT_EQ(world.firstActive<Button>(), nullptr);
    EXPECT_NE(world.firstActive<Behaviour>(), nullptr) << "a base class is found by asking each component";
}

// A registered class with a registered subclass: looking for the base must not read the base's own list.
class LookupBase : public Behaviour {
    DASH_COMPONENT(LookupBase, Behaviour)
};
class LookupDerived : public LookupBase {
    DASH_COMPONENT(LookupDerived, LookupBase)
};

TEST(Lookup, FirstActiveOfARegisteredBaseFindsItsSubclassesInCreationOrder) {
    World world;
    LookupDerived& derived = world.create("derived").add<LookupDerived>();
    LookupBase& base = world.create("base").add<LookupBase>();
    // The subclass object was made first, so it has to come before the base object; a search
    // through the base's own instances alone would return base.
    EXPECT_EQ(world.firstActive<LookupBase>(), &derived);
    world.destroy(derived.object());
    EXPECT_EQ(world.firstActive<LookupBase>(), &base);
    EXPECT_EQ(world.firstActive<LookupDerived>(), nullptr);
}

TEST(Lookup, ByNameFindsActiveObjectsOnlyAndChildrenEvenHidden) {
    World world;
    Object& canvas = world.create("Canvas");
    Object& label = world.create("+25", &canvas);
    label.setActive(false);
    EXPECT_EQ(world.find("+25"), nullptr);
    EXPECT_EQ(canvas.child("+25"), &label);
    EXPECT_EQ(world.find("Canvas"), &canvas);
    auto& probe = label.add<Probe>();
    EXPECT_EQ(canvas.getInChildren<Probe>(), &probe);
    // The component sits on label itself, so the upward search begins at the object and not at its
    // parent.
    EXPECT_EQ(label.getInParent<Probe>(), &probe);
    EXPECT_EQ(canvas.get<Probe>(), nullptr);
}

TEST(Copy, TakesTheTemplateAsItIsAndRemapsReferencesInsideTheCopy) {
    World world;
    Object& outside = world.create("outside");
    Object& original = world.create("Coin");
    original.setTag("Coin");
    original.setActive(false);
    Object& caption = world.create("Caption", &original);
    auto& label = caption.add<TextLabel>();
    auto& button = original.add<Button>();
    button.label = Ref<TextLabel>(label);
    ClickBinding hide;
    hide.target.reset(original.ref(), 0);
    hide.operation = ClickBinding::kSetActive;
    hide.argument = false;
    ClickBinding showOutside;
    showOutside.target.reset(outside.ref(), 0);
    showOutside.operation = ClickBinding::kSetActive;
    showOutside.argument = true;
    // One binding points at the template itself and one at an object outside it, so a copy has to
    // rewrite the first target and keep the second.
    button.onClick = {hide, showOutside};
    auto& probe = original.add<Probe>();
    probe.marker = 1.f;
    original.transform().setPosition({0, 6.5f, 50});

    Object& first = world.copy(original);
    probe.marker = 2.f;  // later changes to the template reach only later copies
    Object& second = world.copy(original);

    EXPECT_EQ(first.tag(), "Coin");
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(first.get<Probe>()->marker, 1.f);
    EXPECT_EQ(second.get<Probe>()->marker, 2.f);
    expectNear(first.transform().position(), {0, 6.5f, 50});
    const Button* copied = first.get<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->label.get(), first.child("Caption")->get<TextLabel>())
        << "inside: points into the copy";
    EXPECT_EQ(copied->onClick[0].target.objectRef(), first.ref());
    EXPECT_EQ(copied->onClick[1].target.objectRef(), outside.ref()) << "outside: still the original target";
}

TEST(Copy, StartsOnlyOnceActivatedAndCanBeMadeUnderAParent) {
    std::vector<std::string> journal;  // outlives the world, whose end the probes note
    World world;
    Object& original = world.create("Template");
    original.setActive(false);
    original.add<Probe>().journal = &journal;
    Object& parent = world.create("Parent");
    parent.transform().setPosition({10, 0, 0});
    original.transform().setLocalPosition({1, 0, 0});
    Object& copy = world.copy(original, &parent);
    // The local position (1, 0, 0) is kept and read under the new parent at x = 10, which gives
    // 11.
    expectNear(copy.transform().position(), {11, 0, 0});
    // A frame with both template and copy inactive: neither probe may note anything, not even its
    // creation.
    world.runFrame(0.1f);
    EXPECT_TRUE(journal.empty());
    copy.setActive(true);
    world.runFrame(0.1f);
    EXPECT_EQ(journal.front(), "probe.create");
    EXPECT_EQ(journal[2], "probe.start");
}

TEST(NumberText, FloatsPrintAsTheShortestTextThatReadsBack) {
    // Each subtraction rounds, so the result is the float just below 0.8f. Printing it as 0.8
    // would read back as a different number, hence the eight digits.
    EXPECT_EQ(numberText(1.f - 0.1f - 0.1f), "0.79999995");
    EXPECT_EQ(numberText(0.25f), "0.25");
    EXPECT_EQ(numberText(3.f), "3");
    EXPECT_EQ(numberText(-184.475f), "-184.475");
}

TEST(Random, RangesKeepTheirEnds) {
    Random random(7);
    bool sawLow = false;
    bool sawHigh = false;
    // With this many draws, missing one of two values by chance is practically ruled out, so a
    // miss means the range is wrong.
    for (int i = 0; i < 20000; ++i) {
        const int k = random.range(0, 2);
        ASSERT_TRUE(k == 0 || k == 1) << "the upper end of an integer range is excluded";
        const float x = random.range(-6.5f, 6.f);
        ASSERT_GE(x, -6.5f);
        ASSERT_LE(x, 6.f);
        sawLow = sawLow || k == 0;
        sawHigh = sawHigh || k == 1;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000)) << "a seed replays a run";
}

}  // namespace
}  // namespace dash
