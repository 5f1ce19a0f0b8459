/*
 * Writes small games of two or three scenes to a temporary folder and compares the fault lines
 * that checkContent returns with an exact, ordered list. The scene texts kMenu and kPlay, the
 * manifest kAssets and the rules from probeRules fit together and give no fault. The tests then
 * spoil that set, by editing the texts, reordering the list or adding rules, and expect just the
 * lines that follow from it. A change to one of the four shared pieces therefore reaches nearly
 * all the tests here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/SoundSource.h"
#include "engine/scene/SceneChecker.h"
#include "tests/engine/scene/SceneProbes.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

// Stand-ins for the game's behaviours: the checker's rules are pointed at them, not at the real ones.
class CheckProbeSpawner : public Component {
    DASH_COMPONENT(CheckProbeSpawner, Component)
    ObjectRef coinTemplate;
    ObjectRef enemyTemplate;
    ObjectRef sign;
    std::vector<std::string> skinMaterials;
    ObjectRef buyButton;
    std::vector<ObjectRef> prizes;
    // The names given here are the ones that the scene texts and the rules use. They have to agree
    // letter for letter with the strings in probeRules and kPlay: a rule for a field that is not
    // described is itself reported, as the shieldTemplate rule shows further down.
    static void describe(Fields<CheckProbeSpawner>& f) {
        f("coinTemplate", &CheckProbeSpawner::coinTemplate)(
            "enemyTemplate", &CheckProbeSpawner::enemyTemplate)("sign", &CheckProbeSpawner::sign)(
            "skinMaterials", &CheckProbeSpawner::skinMaterials)("buyButton", &CheckProbeSpawner::buyButton)(
            "prizes", &CheckProbeSpawner::prizes);
    }
};
class CheckProbeMenu : public Component {
    DASH_COMPONENT(CheckProbeMenu, Component)
    static void describe(Fields<CheckProbeMenu>& f) {
        // Only operations listed here can be named by a click or a rule. The bodies stay empty
        // because no test clicks anything; what counts is how the scene text binds them.
        f.op("Forward", &CheckProbeMenu::Forward)
            .op("Back", &CheckProbeMenu::Back)
            .op("Buy", &CheckProbeMenu::Buy);
    }
    void Forward() {}
    void Back() {}
    // The parameter is what the "argument" of a binding fills, so that Buy with 2 and Buy with 3
    // are different clicks to the checker.
    void Buy(int) {}
};
// Has no fields or operations, as do the probes after it: the rules need nothing more than its
// class name on some object.
class CheckProbeLooker : public Component {
    DASH_COMPONENT(CheckProbeLooker, Component)
};
class CheckProbeHands : public Component {
    DASH_COMPONENT(CheckProbeHands, Component)
};
class CheckProbeCollider : public Component {
    DASH_COMPONENT(CheckProbeCollider, Component)
};
class CheckProbePlay : public Component {
    DASH_COMPONENT(CheckProbePlay, Component)
};
class CheckProbeMusic : public Component {
    DASH_COMPONENT(CheckProbeMusic, Component)
};

// Gives each kind of rule at least one entry that kPlay and kMenu satisfy. Returned by value, so a
// test can add rules of its own without touching the others. A new entry here needs a matching
// part in the scene texts, or the test for sound content fails.
CheckRules probeRules() {
    CheckRules rules;
    // Pairs a class with the object name it looks up. Ground is in the play scene itself, while
    // Music is made in the menu and is found later only because it is persistent.
    rules.namedObjects = {{"CheckProbeLooker", "Ground"}, {"CheckProbePlay", "Music"}};
    // This lookup goes to the children of the object that carries the class, so a LeftHand
    // elsewhere in the scene would not do.
    rules.namedChildren = {{"CheckProbeHands", "LeftHand"}};
    // Each entry gives the class, the field and the tag its target must have. The fourth value
    // names a component the target must carry as well, which only enemyTemplate asks for. The rule
    // for prizes is applied to each entry of that list.
    rules.templateTags = {{"CheckProbeSpawner", "coinTemplate", "Coin", ""},
                          {"CheckProbeSpawner", "enemyTemplate", "Enemy", "CheckProbeCollider"},
                          {"CheckProbeSpawner", "prizes", "Prize", ""}};
    rules.listLengths = {{"CheckProbeSpawner", "prizes", 2}};
    // The number is a step from the scene's own place in the list: Forward in scene 0 leads to
    // scene 1, and Back in scene 1 leads to scene 0.
    rules.navigation = {{"CheckProbeMenu", "Forward", 1}, {"CheckProbeMenu", "Back", -1}};
    rules.hiddenAtStart = {{"CheckProbeSpawner", "sign"}};
    // The clip of a SoundSource is a plain name, so this rule says in which part of the manifest
    // that name must be declared.
    rules.assetFields = {{"SoundSource", "clip", "sounds"}};
    // These two work together: a scene that holds a play class must not be reached before the
    // scene that creates the music class.
    rules.playClasses = {"CheckProbePlay"};
    rules.musicClass = "CheckProbeMusic";
    // The list needs three entries, and each must name a declared material.
    rules.materialArrays = {{"CheckProbeSpawner", "skinMaterials", 3}};
    // Asks for a target with this very name, on top of the tag that templateTags wants for the
    // same field.
    rules.namedTargets = {{"CheckProbeSpawner", "coinTemplate", "Coin"}};
    // The field must point at an object whose click calls this operation with this argument, here
    // CheckProbeMenu.Buy with 2.
    rules.boundClicks = {{"CheckProbeSpawner", "buyButton", "CheckProbeMenu", "Buy", 2}};
    return rules;
}

// A menu that makes the persistent music and moves on, then a play scene with everything its rules ask.
constexpr const char* kMenu = R"({"scene": "Menu", "materials": [{"name": "Skin"}], "objects": [
  {"id": 1, "name": "Music", "persistent": true, "components": [{"class": "CheckProbeMusic"}]},
  {"id": 2, "name": "PlayButton", "components": [{"class": "CheckProbeMenu"}, {"class": "SceneProbe", "fields":
      {"onClick": [{"object": 2, "component": "CheckProbeMenu", "operation": "Forward"}]}}]}]})";
// Fields refer to objects by id, so renumbering an object means changing the spawner too: it
// points at 4, 5, 6 and 9, and gives 10 twice to reach the two prizes its rule wants. Skin is
// declared in Menu.json alone, which is enough because materials belong to the whole game. The
// tests edit this text by exact piece, spaces included, and each edit hits the first match, so
// even a change of spacing here can break them.
constexpr const char* kPlay = R"({"scene": "Play", "objects": [
  {"id": 1, "name": "Game", "components": [{"class": "CheckProbePlay"}, {"class": "CheckProbeLooker"},
      {"class": "CheckProbeMenu"}, {"class": "SceneProbe", "fields":
      {"onClick": [{"object": 1, "component": "CheckProbeMenu", "operation": "Back"}]}}]},
  {"id": 2, "name": "Ground"},
  {"id": 3, "name": "Spawner", "components": [{"class": "CheckProbeSpawner", "fields":
      {"coinTemplate": 4, "enemyTemplate": 5, "sign": 6, "skinMaterials": ["Skin", "Skin", "Skin"], "buyButton": 9,
       "prizes": [10, 10]}},
      {"class": "SoundSource", "fields": {"clip": "coin"}}]},
  {"id": 4, "name": "Coin", "tag": "Coin", "active": false},
  {"id": 5, "name": "Enemy", "tag": "Enemy", "active": false, "components": [{"class": "CheckProbeCollider"}]},
  {"id": 6, "name": "WaveSign", "active": false},
  {"id": 7, "name": "Player", "components": [{"class": "CheckProbeHands"}]},
  {"id": 8, "name": "LeftHand", "parent": 7},
  {"id": 9, "name": "BuyButton", "components": [{"class": "CheckProbeMenu"}, {"class": "SceneProbe", "fields":
      {"onClick": [{"object": 9, "component": "CheckProbeMenu", "operation": "Buy", "argument": 2}]}}]},
  {"id": 10, "name": "Prize", "tag": "Prize", "active": false}]})";

// What the play scene's one sound is.
constexpr const char* kAssets = R"({"sounds": {"coin": {"voice": "coin"}}, "pictures": {}})";

class SceneCheckerTest : public ::testing::Test {
protected:
    SceneCheckerTest() { std::filesystem::create_directories(dir / "scenes"); }

    // The name is relative to the temporary folder, so scene files need the "scenes/" prefix while
    // assets.json goes without.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    /// The text with each `from` replaced by its `to`, once.
    static std::string edited(std::string text,
                              std::initializer_list<std::pair<std::string, std::string>> edits) {
        // The edits run in the order given, each on the text the ones before it left, and each
        // changes only the first match.
        for (const auto& [from, to] : edits) {
            const auto at = text.find(from);
            // A piece that is not found fails the test, because the text would otherwise stay
            // sound and the missing fault would look like an error of the checker. EXPECT does not
            // leave the function, so the next line still has to keep the missing position away
            // from replace, which would throw.
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    }
    std::vector<std::string> check(const CheckRules& rules = probeRules()) const {
        return checkContent(dir.path(), rules);
    }

    test::TempDir dir;
};

// The baseline for the tests below: with the shared texts unchanged there are no lines at all, so
// a line in another test comes from what that test altered.
TEST_F(SceneCheckerTest, SoundContentHasNoFault) {
    write("scenes/list.json", R"({"scenes": ["Menu", "Play"]})");
    write("scenes/Menu.json", kMenu);
    write("scenes/Play.json", kPlay);
    write("assets.json", kAssets);
    EXPECT_THAT(check(), testing::IsEmpty());
}

TEST_F(SceneCheckerTest, ReportsEveryFaultOnItsOwnLine) {
    // Play first: it loads before the music, and its back button has nowhere to go.
    write("scenes/list.json", R"({"scenes": ["Play", "Menu"]})");
    write("scenes/Menu.json", kMenu);
    // One edit can give several lines. Untagging the coin breaks coinTemplate and also entry 2 of
    // prizes, which now points at object 4. The shortened skin list is both the wrong length and
    // wrong in its second name. Renaming the clip to "boing" makes that sound unknown and leaves
    // the declared "coin" unused, which is the last line expected.
    write("scenes/Play.json",
          edited(kPlay, {{R"("name": "Ground")", R"("name": "Ground", "active": false)"},
                         {R"("tag": "Coin")", R"("tag": "Untagged")"},
                         {R"(, "components": [{"class": "CheckProbeCollider"}])", ""},
                         {R"("name": "WaveSign", "active": false)", R"("name": "WaveSign")"},
                         {R"(["Skin", "Skin", "Skin"])", R"(["Skin", "Skni"])"},
                         {R"("clip": "coin")", R"("clip": "boing")"},
                         {R"("name": "LeftHand")", R"("name": "Left Hand")"},
                         {R"("operation": "Buy", "argument": 2)", R"("operation": "Buy", "argument": 3)"},
                         {R"("prizes": [10, 10])", R"("prizes": [10, null, 4])"}}));
    write("assets.json", kAssets);
    // The added rules name a field, a class and an operation that no probe has, and ask for the
    // length of a single reference. The checker must report such rules as faults of its own, since
    // a rule that matches nothing would otherwise pass in silence. The Boss rule is a valid one
    // that the scene does not meet.
    CheckRules rules = probeRules();
    rules.templateTags.push_back({"CheckProbeSpawner", "shieldTemplate", "Shield", ""});
    rules.namedObjects.push_back({"CheckProbeRetired", "Ground"});
    rules.navigation.push_back({"CheckProbeMenu", "Sideways", 1});
    rules.namedTargets.push_back({"CheckProbeSpawner", "enemyTemplate", "Boss"});
    rules.listLengths.push_back({"CheckProbeSpawner", "sign", 1});

    // The order counts: faults of the rules come first, then the lines of the scenes in list
    // order, the ways between scenes and the manifest. Play is scene 0 here, so Back leads to -1,
    // and Menu is scene 1, so Forward leads to 2. Both fall outside 0 to 1, which leaves no way to
    // Menu and so no music before play.
    EXPECT_THAT(
        check(rules),
        testing::ElementsAre(
            R"(checker: a rule names the class "CheckProbeRetired", which is not registered)",
            R"(checker: CheckProbeSpawner declares no field "shieldTemplate" to check)",
            R"(checker: CheckProbeSpawner.sign is not a list, so it has no length to check)",
            R"(checker: CheckProbeMenu declares no operation "Sideways" to check)",
            R"(Play.json: CheckProbeLooker looks up an object named "Ground", but it starts hidden (a lookup by name finds active objects only))",
            R"(Play.json: CheckProbePlay looks up an object named "Music", but the scene has none)",
            R"(Play.json: object 7 "Player": CheckProbeHands looks up its child "LeftHand", but it has none)",
            R"(Play.json: object 3 "Spawner": field "coinTemplate" points at object 4 "Coin", tagged "Untagged", not "Coin")",
            R"(Play.json: object 3 "Spawner": field "enemyTemplate" points at object 5 "Enemy", which carries no CheckProbeCollider)",
            R"(Play.json: object 3 "Spawner": field "prizes" entry 1 is not set; a template tagged "Prize" is expected)",
            R"(Play.json: object 3 "Spawner": field "prizes" entry 2 points at object 4 "Coin", tagged "Untagged", not "Prize")",
            R"(Play.json: object 3 "Spawner": field "shieldTemplate" is not set; a template tagged "Shield" is expected)",
            R"(Play.json: object 3 "Spawner": field "prizes" has 3 entries, not 2)",
            R"(Play.json: object 3 "Spawner": field "sign" points at object 6 "WaveSign", which starts shown; it must start hidden)",
            R"(Play.json: object 3 "Spawner": field "clip" names the unknown sound "boing")",
            R"(Play.json: object 3 "Spawner": field "skinMaterials" has 2 entries, not 3 (one per skin))",
            R"(Play.json: object 3 "Spawner": field "skinMaterials" entry 1 names the unknown material "Skni")",
            R"(Play.json: object 3 "Spawner": field "enemyTemplate" points at object 5 "Enemy", not at "Boss")",
            R"(Play.json: object 3 "Spawner": field "buyButton" points at object 9 "BuyButton", whose click does not call CheckProbeMenu.Buy(2))",
            R"(Play.json: object 1 "Game": field "onClick" entry 0: CheckProbeMenu.Back loads scene -1, but the list holds scenes 0 to 1)",
            R"(Menu.json: object 2 "PlayButton": field "onClick" entry 0: CheckProbeMenu.Forward loads scene 2, but the list holds scenes 0 to 1)",
            R"(Menu.json: no way leads here (scene 1) from the opening scene "Play")",
            R"(Play.json: a play scene (scene 0) that a player reaches before the music object (a CheckProbeMusic) is created in Menu.json (scene 1))",
            R"(assets.json: sound "coin" is declared, but no scene and no code names it)"));
}

TEST_F(SceneCheckerTest, ALookedUpObjectFromAnEarlierSceneMustPersist) {
    write("scenes/list.json", R"({"scenes": ["Menu", "Play"]})");
    // The music object is still created in the menu, before play, so the rule about music order
    // stays content. Only the lookup by name fails, and its message points to the scene that holds
    // the object.
    write("scenes/Menu.json", edited(kMenu, {{R"("persistent": true)", R"("persistent": false)"}}));
    write("scenes/Play.json", kPlay);
    write("assets.json", kAssets);
    EXPECT_THAT(check(),
                testing::ElementsAre(R"(Play.json: CheckProbePlay looks up an object named "Music", but the )"
                                     R"(scene has none (the one in Menu.json is not persistent))"));
}

// The ways between scenes are the navigation controls, followed from the opening scene: what comes
// "before" a scene is what every way to it passes through, whatever the build indices.
TEST_F(SceneCheckerTest, ScenesAreReachedThroughTheirControlsFromTheOpeningScene) {
    // These swap the direction of each control, so that the same two scenes still lead to each
    // other when the list holds them in reverse order.
    const std::string menuBack = edited(kMenu, {{R"("operation": "Forward")", R"("operation": "Back")"}});
    const std::string playForward = edited(kPlay, {{R"("operation": "Back")", R"("operation": "Forward")"}});
    const std::string shop = R"({"scene": "Shop", "objects": []})";
    struct Case {
        const char* list;
        std::string menu, play;
        std::vector<std::string> faults;
    };
    // In the first case Menu is scene 1 and goes back to Play at 0, then Play goes forward to 1,
    // so a reversed list is no fault as long as Menu opens. In the second, the controls move
    // between 0 and 1 and nothing reaches Shop at 2. In the third, play is where the game opens,
    // so the music from Menu comes too late both for the lookup and for the music rule.
    const Case cases[] = {
        {R"({"scenes": ["Play", "Menu"], "opening": "Menu"})", menuBack, playForward, {}},
        {R"({"scenes": ["Menu", "Play", "Shop"]})",
         kMenu,
         kPlay,
         {R"(Shop.json: no way leads here (scene 2) from the opening scene "Menu")"}},
        {R"({"scenes": ["Menu", "Play"], "opening": "Play"})",
         kMenu,
         kPlay,
         {R"(Play.json: CheckProbePlay looks up an object named "Music", but the scene has none)",
          R"(Play.json: a play scene (scene 1) that a player reaches before the music object (a CheckProbeMusic) is created in Menu.json (scene 0))"}},
    };
    write("assets.json", kAssets);
    // Shop.json is on disk in all three cases but listed only in the second; in the others it must
    // bring no fault.
    write("scenes/Shop.json", shop);
    for (const Case& each : cases) {
        write("scenes/list.json", each.list);
        write("scenes/Menu.json", each.menu);
        write("scenes/Play.json", each.play);
        EXPECT_THAT(check(), testing::ElementsAreArray(each.faults)) << each.list;
    }
}

TEST_F(SceneCheckerTest, ChecksEverySceneFileEvenWithoutAList) {
    // Here "scenes" is a string instead of a list, so the list itself is refused. The files in the
    // folder are checked all the same, even Broken.json, which nothing names. The menu's Forward
    // gets no line, although there is no list to step through.
    write("scenes/list.json", R"({"scenes": "Menu"})");
    write("scenes/Menu.json", kMenu);
    write("scenes/Broken.json", R"({"scene": "Broken", "objects": [{"id": 1}]})");
    EXPECT_THAT(check(), testing::ElementsAre(
                             R"(list.json: expects {"scenes": ["FirstScene", ...], "opening": "FirstScene"})",
                             R"(Broken.json: object 1: "name" is missing)"));
}

// The manifest says what every sound and picture is: what the code names must be there too, nothing in it
// may be a leftover, and every file it gives must be there.
TEST_F(SceneCheckerTest, TheManifestDeclaresEveryNamedSoundAndPictureAndNothingElse) {
    write("scenes/list.json", R"({"scenes": ["Menu", "Play"]})");
    write("scenes/Menu.json", kMenu);
    write("scenes/Play.json", kPlay);
    // One entry for each way to be used or left over: coin is named by the spawner's clip, tick by
    // the code rule below, and boing, Lock and Arrow by nobody. Lock also gives a file that the
    // test never writes.
    write("assets.json",
          R"({"sounds": {"coin": {"voice": "coin"}, "tick": {"voice": "click"}, "boing": {"voice": "blip"}},
        "pictures": {"Lock": {"file": "Lock.png", "standIn": "card"}, "Arrow": {"standIn": "arrow"}}})");
    CheckRules rules = probeRules();
    // Each entry holds the part of the manifest, the name, and who uses it; the last is put into
    // the message, as in "the shop names the picture". It counts as a use for tick and as a demand
    // for Badge, which is not declared.
    rules.codeAssets = {{"sounds", "tick", "every button"}, {"pictures", "Badge", "the shop"}};
    // Lock is reported twice, for its missing file and for being unused. Arrow comes before Lock
    // among the unused pictures although the text gives them the other way round.
    EXPECT_THAT(check(rules),
                testing::ElementsAre(
                    R"(assets.json: picture "Lock": there is no file pictures/Lock.png)",
                    R"(assets.json: the shop names the picture "Badge", which is not declared)",
                    R"(assets.json: sound "boing" is declared, but no scene and no code names it)",
                    R"(assets.json: picture "Arrow" is declared, but no scene and no code names it)",
                    R"(assets.json: picture "Lock" is declared, but no scene and no code names it)"));
    // A manifest that is refused gives its one line and no more: the spawner's clip is not also
    // reported as an unknown sound.
    write("assets.json", R"({"sounds": {"coin": {"voice": "coins"}}})");
    EXPECT_THAT(check(), testing::ElementsAre(testing::StartsWith(
                             R"(assets.json: sound "coin": "voice" must be one of coin, money, )")));
}

TEST_F(SceneCheckerTest, AMaterialDeclaredDifferentlyInTwoScenesIsAFault) {
    write("scenes/list.json", R"({"scenes": ["Menu", "Play"]})");
    write("scenes/Menu.json", kMenu);
    // Menu declares Skin without a colour, so giving it one here makes the two differ. The
    // spawner's three uses of Skin bring no further lines, as the name itself is known.
    write("scenes/Play.json",
          edited(kPlay, {{R"("scene": "Play",)",
                          R"("scene": "Play", "materials": [{"name": "Skin", "colour": "#FF0000"}],)"}}));
    write("assets.json", kAssets);
    EXPECT_THAT(check(),
                testing::ElementsAre(R"(Play.json: material "Skin" is declared differently in Menu.json )"
                                     R"((a name is one material in the whole game))"));
}

}  // namespace
}  // namespace dash
