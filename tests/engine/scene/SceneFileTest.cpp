/*
 * Parses scene texts with parseScene or the shared helpers and checks what is built, what is
 * refused and how large a scene may be. The first test follows one scene from text to objects,
 * runs its click bindings and then copies the tree to see where the references of the copy lead.
 * The refusal tests go through tables of faulty texts and compare the error, which starts with the
 * file name passed in. The size tests build their long texts with small generators placed just
 * above them. No test reads a file; "t.json" is merely a label for the messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/look/LookLibraries.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneProbes.h"

namespace dash {
namespace {

using test::loadInto;
using test::objectNamed;
using test::parseOrFail;
using test::SceneProbe;
using test::SceneProbeTarget;

// Root (1) holds a probe that points into its own subtree (Child, 2) and outside it (Outside, 3).
constexpr const char* kEveryKind = R"({
  "scene": "Probes",
  "materials": [ {"name": "ProbeGrass", "colour": "#3C9A3C"}, {"name": "ProbeSky", "colour": [0, 0, 1, 0.5]} ],
  "objects": [
    { "id": 1, "name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "persistent": true,
      "components": [ { "class": "SceneProbe", "fields": {
          "speed": 2.5, "count": -7, "on": true, "text": "Coins : 0", "offset": [0.5, -1, 4],
          "tint": "#FF8000", "target": 2, "partner": {"object": 2, "component": "SceneProbeTarget"},
          "skinMaterials": ["ProbeGrass", "ProbeSky"], "targets": [2, 3, null],
          "onClick": [ {"object": 2, "component": "SceneProbeTarget", "operation": "Add", "argument": 5},
                       {"object": 2, "component": "SceneProbeTarget", "operation": "Poke"},
                       {"object": 2, "component": "SceneProbeTarget", "operation": "Scale", "argument": 2},
                       {"object": 2, "component": "SceneProbeTarget", "operation": "Say", "argument": "hi"},
                       {"object": 3, "operation": "SetActive", "argument": false} ] } } ] },
    { "id": 2, "name": "Child", "parent": 1, "active": false, "position": [0, 0, 1],
      "components": [ { "class": "SceneProbeTarget", "enabled": false } ] },
    { "id": 3, "name": "Outside" }
  ] })";

// The stages build on each other: the fields are checked first, then the bindings run and change
// the child, and the copy is made only after that. Moving the copy up would change the totals
// expected at the end.
TEST(SceneFile, EveryFieldKindRoundTripsAndCopiesRemapInsideReferences) {
    World world;
    loadInto(world, parseOrFail(kEveryKind));

    Object* root = objectNamed(world, "Root");
    Object* child = objectNamed(world, "Child");
    Object* outside = objectNamed(world, "Outside");
    // The three pointers are used without further checks below, so the test must stop here if one
    // is missing.
    ASSERT_TRUE(root && child && outside);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_TRUE(root->persistent());
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle is worked out in floating point, so it is compared within a small tolerance and
    // not exactly like the values around it.
    EXPECT_NEAR(root->transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2.f));
    EXPECT_EQ(child->parent(), root);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(0, 0, 1));  // local to its parent
    ASSERT_TRUE(child->get<SceneProbeTarget>());
    EXPECT_FALSE(child->get<SceneProbeTarget>()->enabled());
    ASSERT_TRUE(world.service<LookLibraries>().material("ProbeSky"));
    // This material gives its colour as four numbers, the last being the alpha of 0.5, where
    // ProbeGrass uses the "#RRGGBB" form.
    EXPECT_EQ(world.service<LookLibraries>().material("ProbeSky")->colour, (Colour{0, 0, 1, 0.5f}));

    const SceneProbe& probe = *root->get<SceneProbe>();
    EXPECT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.count, -7);
    EXPECT_TRUE(probe.on);
    EXPECT_EQ(probe.text, "Coins : 0");
    EXPECT_EQ(probe.offset, glm::vec3(0.5f, -1.f, 4.f));
    // "#FF8000" splits into FF, 80 and 00, that is 255, 128 and 0, each divided by 255. The text
    // holds no alpha, which then counts as 1.
    EXPECT_EQ(probe.tint, (Colour{1.f, 128.f / 255.f, 0.f, 1.f}));
    EXPECT_EQ(probe.target.get(), child);
    // The file names an object and a component class, and the reference leads to the component
    // itself, not to its object.
    EXPECT_EQ(probe.partner.get(), child->get<SceneProbeTarget>());
    EXPECT_THAT(probe.skinMaterials, testing::ElementsAre("ProbeGrass", "ProbeSky"));
    // The null in the list is kept as an empty entry, so there are three entries and the others
    // stay at the positions the file gives them.
    ASSERT_EQ(probe.targets.size(), 3u);
    EXPECT_EQ(probe.targets[0].get(), child);
    EXPECT_EQ(probe.targets[1].get(), outside);
    EXPECT_TRUE(probe.targets[2].empty());
    ASSERT_EQ(probe.onClick.size(), 5u);
    // The bindings run in file order: Add with 5, Poke, Scale with 2, Say with "hi", and SetActive
    // with false on Outside. Add and Poke bring the total to 5 + 1 = 6. The child is inactive and
    // its component disabled from the start, and the bindings must reach it even so.
    for (const ClickBinding& binding : probe.onClick)
        binding.invoke();
    const SceneProbeTarget& target = *child->get<SceneProbeTarget>();
    EXPECT_EQ(target.total, 6);
    EXPECT_EQ(target.factor, 2.f);
    EXPECT_EQ(target.said, "hi");
    EXPECT_FALSE(outside->activeSelf());

    // A copy's references into the copied tree point at the copy; the one outside stays.
    Object& copy = world.copy(*root);
    // Copying the root has to bring its subtree along; the child is looked up under the copy
    // because the original's child has the same name.
    Object* copiedChild = copy.child("Child");
    ASSERT_TRUE(copiedChild);
    const SceneProbe& copied = *copy.get<SceneProbe>();
    EXPECT_EQ(copied.target.get(), copiedChild);
    EXPECT_EQ(copied.partner.get(), copiedChild->get<SceneProbeTarget>());
    EXPECT_EQ(copied.targets[0].get(), copiedChild);
    EXPECT_EQ(copied.targets[1].get(), outside);
    // Binding 1 is Poke, which adds one. The copy was made after the clicks above, so its total
    // starts at 6 and becomes 7. The original must stay at 6: a binding that still pointed at the
    // old child would raise that one instead.
    copied.onClick[1].invoke();
    EXPECT_EQ(copiedChild->get<SceneProbeTarget>()->total, 7);
    EXPECT_EQ(target.total, 6);
}

// One refused scene. The label is only shown when a case fails, the objects text is set into a
// minimal scene around it, and the message must match in full.
struct Refusal {
    const char* what;
    const char* objects;  // the scene's "objects" list
    const char* message;
};

TEST(SceneFile, RefusesEachKindOfFaultInOneLine) {
    // Messages name an object by the id and name from the file, and count list entries from 0. A
    // long name is quoted up to 40 bytes. In the accented case the plain letters take 39 of them
    // and the accented letter needs two, so the cut falls between its halves and the replacement
    // character stands in for the first. In the parent cycle both objects are part of the loop,
    // but just the first is reported.
    const Refusal cases[] = {
        {"unknown class", R"([{"id": 1, "name": "A", "components": [{"class": "NoSuchThing"}]}])",
         R"(t.json: object 1 "A": unknown component class "NoSuchThing")"},
        // What the author wrote is quoted as JSON writes it, and a long text only in part.
        {"unknown class with a long name",
         R"([{"id": 1, "name": "A", "components": [{"class": "AClassNameFarLongerThanAnyMessageShouldQuote"}]}])",
         R"(t.json: object 1 "A": unknown component class "AClassNameFarLongerThanAnyMessageShouldQ...")"},
        // Cut inside a character, the line stays UTF-8: the half character shows as U+FFFD.
        {"unknown class cut inside a character",
         R"([{"id": 1, "name": "A", "components": [{"class": "AClassNameCutWhereAnAccentedLetterFallsé"}]}])",
         "t.json: object 1 \"A\": unknown component class "
         "\"AClassNameCutWhereAnAccentedLetterFalls\xEF\xBF\xBD...\""},
        {"unknown class with a control character",
         R"([{"id": 1, "name": "A", "components": [{"class": "Tab\tBell\u0007"}]}])",
         R"(t.json: object 1 "A": unknown component class "Tab\tBell\u0007")"},
        {"unknown field",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"sped": 1}}]}])",
         R"(t.json: object 1 "A": SceneProbe has no field "sped")"},
        {"wrong type",
         R"([{"id": 12, "name": "CoinManager", "components": [{"class": "SceneProbe", "fields": {"speed": "fast"}}]}])",
         R"(t.json: object 12 "CoinManager": field "speed" expects a number, got "fast")"},
        {"not a whole number",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"count": 2.5}}]}])",
         R"(t.json: object 1 "A": field "count" expects a whole number, got 2.5)"},
        {"bad colour",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"tint": "red"}}]}])",
         R"(t.json: object 1 "A": field "tint" expects a colour "#RRGGBB" or [r, g, b, a] in 0..1, got "red")"},
        {"dangling object",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"target": 99}}]}])",
         R"(t.json: object 1 "A": field "target" refers to object 99, which is not in the scene)"},
        {"list entry of the wrong kind",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"targets": [1, "B"]}}]}])",
         R"(t.json: object 1 "A": field "targets" entry 1 expects an object id or null, got "B")"},
        {"dangling list entry",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"targets": [null, 1, 42]}}]}])",
         R"(t.json: object 1 "A": field "targets" entry 2 refers to object 42, which is not in the scene)"},
        {"string list entry of the wrong kind",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"skinMaterials": ["Grass", 3]}}]}])",
         R"(t.json: object 1 "A": field "skinMaterials" entry 1 expects a string, got 3)"},
        {"a single reference where a list is wanted",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"targets": 1}}]}])",
         R"(t.json: object 1 "A": field "targets" expects a list of object ids, got 1)"},
        {"dangling parent", R"([{"id": 1, "name": "A", "parent": 7}])",
         R"(t.json: object 1 "A": "parent" refers to object 7, which is not in the scene)"},
        {"component missing",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields": {"partner": {"object": 2}}}]},
             {"id": 2, "name": "B"}])",
         R"(t.json: object 1 "A": field "partner" refers to object 2 "B", which has no SceneProbeTarget)"},
        {"duplicate id", R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B"}])",
         R"(t.json: object 1 "B": id 1 is already used by object 1 "A")"},
        {"parent cycle", R"([{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}])",
         R"(t.json: object 1 "A": its parent chain loops back to it)"},
        {"unknown operation",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbeTarget"}, {"class": "SceneProbe", "fields":
             {"onClick": [{"object": 1, "component": "SceneProbeTarget", "operation": "Pok"}]}}]}])",
         R"(t.json: object 1 "A": field "onClick" entry 0: SceneProbeTarget has no operation "Pok")"},
        {"wrong argument",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbeTarget"}, {"class": "SceneProbe", "fields":
             {"onClick": [{"object": 1, "component": "SceneProbeTarget", "operation": "Add", "argument": "two"}]}}]}])",
         R"(t.json: object 1 "A": field "onClick" entry 0: SceneProbeTarget.Add expects a whole number, got "two")"},
        {"object binding other than SetActive",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields":
             {"onClick": [{"object": 1, "operation": "Poke"}]}}]}])",
         R"(t.json: object 1 "A": field "onClick" entry 0 names no component, so its operation must be "SetActive", got "Poke")"},
        {"SetActive without a flag",
         R"([{"id": 1, "name": "A", "components": [{"class": "SceneProbe", "fields":
             {"onClick": [{"object": 1, "operation": "SetActive"}]}}]}])",
         R"(t.json: object 1 "A": field "onClick" entry 0 SetActive expects an "argument" of true or false, got none)"},
        {"duplicate key", R"([{"id": 1, "name": "A", "name": "B"}])",
         R"(t.json: the key "name" appears twice in one object)"},
        {"unknown object key", R"([{"id": 1, "name": "A", "colour": "#FFFFFF"}])",
         R"(t.json: object 1 "A": unknown key "colour")"},
        {"persistent child",
         R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 1, "persistent": true}])",
         R"(t.json: object 2 "B": "persistent" is for root objects only (its parent is object 1 "A"))"},
        // A field with stated limits takes only what they hold: a navigation cell of a nanometre made a
        // grid past an int and crashed the build.
        {"number past its range",
         R"([{"id": 1, "name": "Ground", "components": [{"class": "NavSurface", "fields": {"cellSize": 1e-9}}]}])",
         R"(t.json: object 1 "Ground": field "cellSize" must be from 0.01 to 10, got 1e-09)"},
        {"slope past its range",
         R"([{"id": 1, "name": "Ground", "components": [{"class": "NavSurface", "fields": {"maxSlope": 91}}]}])",
         R"(t.json: object 1 "Ground": field "maxSlope" must be from 0 to 90, got 91)"},
    };
    for (const Refusal& refusal : cases) {
        // Wraps the list in a scene with nothing else in it, so the fault in the objects is the
        // one thing to refuse.
        const std::string text = std::string(R"({"scene": "T", "objects": )") + refusal.objects + "}";
        std::string error;
        EXPECT_FALSE(parseScene(text, "t.json", error)) << refusal.what;
        EXPECT_EQ(error, refusal.message) << refusal.what;
    }
}

TEST(SceneFile, RefusesTextThatIsNotAScene) {
    // In turn: no text at all, text that breaks off, valid JSON that is not an object, an object
    // without "objects", and bytes that are not UTF-8.
    for (const char* text : {"", "{\"scene\": \"T\", ", "[1, 2]", "{\"scene\": \"T\"}", "\xff\xfe"}) {
        std::string error;
        EXPECT_FALSE(parseScene(text, "t.json", error)) << text;
        EXPECT_THAT(error, testing::StartsWith("t.json: ")) << text;
        // Each fault has to fit on one line, since callers such as the checker give one line per
        // fault.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    // The line break in the text is there to test the position. On the second line the space is
    // column 1, the bracket column 13, and the brace that does not belong there column 14.
    parseScene("{\"scene\": \"T\",\n \"objects\": [}", "t.json", error);
    EXPECT_THAT(error, testing::StartsWith("t.json: not JSON: parse error at line 2, column 14"));
}

// Files made to be costly: each limit holds exactly at its value and is refused one past it, with the limit
// in the message. Without limits such files took seconds to minutes and hundreds of megabytes.
std::string objectsText(std::size_t count, bool chained) {
    // The ids run from 0 to count - 1. Chained, each object has the one before it as its parent,
    // which makes a single chain as deep as the count; otherwise all of them are roots and only
    // their number matters.
    std::string text = R"({"scene": "T", "objects": [)";
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? R"({"id": )" : R"(,{"id": )";
        text += std::to_string(i);
        text += R"(, "name": "o")";
        // Object 0 has no predecessor and stays the root of the chain. Without this check, i - 1
        // would wrap round to a huge id.
        if (chained && i > 0) {
            text += R"(, "parent": )";
            text += std::to_string(i - 1);
        }
        text += '}';
    }
    return text + "]}";
}

std::string materialsText(std::size_t count) {
    std::string text = R"({"scene": "T", "objects": [], "materials": [)";
    for (std::size_t i = 0; i < count; ++i) {
        // The index makes each name different, so the number of materials is the only thing put to
        // the test. The comma goes in front of each entry but the first.
        text += i == 0 ? R"({"name": "m)" : R"(,{"name": "m)";
        text += std::to_string(i);
        text += R"("})";
    }
    return text + "]}";
}

std::string nestedText(std::size_t depth) {
    // The outer object is itself one level, so depth - 1 lists follow: nestedText(65) is one
    // object around 64 lists. The depth must be at least 1, as 0 would wrap round in the unsigned
    // subtraction.
    std::string text = R"({"scene": "T", "objects": [], "deep": )";
    text.append(depth - 1, '[');
    text.append(depth - 1, ']');
    return text + "}";
}

TEST(SceneFile, HostileSizesAreRefusedWithTheirLimit) {
    struct Case {
        const char* what;
        std::string atLimit;
        std::string pastLimit;
        const char* message;
    };
    // Each pair sits on either side of a limit. A chain of 256 objects has ids 0 to 255 and
    // passes; with 257 the object one too deep is number 256, which is the one the message names.
    // Nesting has no text at its limit, so for it only the refusal is checked.
    const Case cases[] = {
        {"objects", objectsText(100000, false), objectsText(100001, false),
         "t.json: the file holds more than 100000 objects (a scene may hold at most 100000)"},
        {"parent depth", objectsText(256, true), objectsText(257, true),
         R"(t.json: object 256 "o": its parent chain is more than 256 objects deep (a scene may nest at most 256))"},
        {"materials", materialsText(10000), materialsText(10001),
         "t.json: the file holds more than 10000 materials (a scene may hold at most 10000)"},
        {"nesting", "", nestedText(65), "t.json: the file holds lists and objects nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty text means that the case has nothing to accept. Parsing it anyway would fail,
        // because empty text is not a scene.
        if (!c.atLimit.empty()) {
            EXPECT_TRUE(parseScene(c.atLimit, "t.json", error)) << c.what << ": " << error;
        }
        EXPECT_FALSE(parseScene(c.pastLimit, "t.json", error)) << c.what;
        // Only the start is compared, which leaves room for the message to go on after the limit.
        // The scene texts are kept out of the failure output by printing the label instead, as
        // they can hold 100001 objects.
        EXPECT_THAT(error, testing::StartsWith(c.message)) << c.what;
    }
}

}  // namespace
}  // namespace dash
