/*
 * Writes a scenes folder into a temporary directory and loads it with loadContent, which gives
 * either the whole content or a refusal with one message. The accepted cases go on to play the
 * content in a World: playContent hands it over, loadScene asks for a scene by name, and a frame
 * is run before the objects are looked up. The refused cases compare the message, which starts
 * with the file at fault. The tests share the fixture's writers and often rewrite a single file
 * between two loads, so the files left from the earlier load are part of the next case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/look/LookLibraries.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scenes.h"
#include "tests/engine/scene/SceneProbes.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

class ContentLoaderTest : public ::testing::Test {
protected:
    // The folder must exist before the first write, since an ofstream does not create missing
    // directories.
    ContentLoaderTest() { std::filesystem::create_directories(dir / "scenes"); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // load right after it reads the full text. Writing a name again replaces the old content.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / "scenes" / name) << text;
    }
    // The extra text lands between the scene's name and its "objects" key, so it must be empty or
    // a run of whole keys that ends in a comma, as in "materials": [...], with the comma included.
    void writeScene(const std::string& name, const std::string& objects,
                    const std::string& extra = "") const {
        write(name + ".json", R"({"scene": ")" + name + R"(", )" + extra + R"("objects": )" + objects + "}");
    }

    test::TempDir dir;
};

// The list puts Play before Menu but opens with Menu, so the index of a scene and the opening
// scene are told apart: Play is 0 and the opening is 1.
TEST_F(ContentLoaderTest, BuildsListedScenesInOrderFromTheParsedFiles) {
    write("list.json", R"({"scenes": ["Play", "Menu"], "opening": "Menu"})");
    writeScene("Menu", R"([{"id": 1, "name": "Title"}])");
    writeScene("Play", R"([{"id": 5, "name": "Track"}, {"id": 6, "name": "Lane", "parent": 5}])");
    std::string error;
    auto content = loadContent(dir.path(), error);
    ASSERT_TRUE(content) << error;
    const auto scenes = sceneListOf(content);
    ASSERT_EQ(scenes->size(), 2);
    EXPECT_EQ(scenes->indexOf("Play"), 0);
    EXPECT_EQ(scenes->opening(), 1);

    World world;
    playContent(world, content);
    loadScene(world, "Play");
    world.runFrame(0.f);
    ASSERT_TRUE(world.find("Lane"));
    // The file gives the parent as id 5, and the built object must hang under the object that had
    // that id, Track.
    EXPECT_EQ(world.find("Lane")->parent(), world.find("Track"));
    // Title belongs to Menu, which was loaded from disk with the rest but never asked for.
    EXPECT_FALSE(world.find("Title"));
}

// Menu is sound and comes first in the list; the dangling parent in Play must still refuse the
// content as a whole.
TEST_F(ContentLoaderTest, RefusedContentCreatesNothing) {
    write("list.json", R"({"scenes": ["Menu", "Play"]})");
    writeScene("Menu", "[]", R"("materials": [{"name": "RefusedContentGold", "colour": "#FFD700"}], )");
    writeScene("Play", R"([{"id": 1, "name": "A", "parent": 2}])");
    World world;
    const std::size_t before = world.objects().size();
    std::string error;
    EXPECT_FALSE(loadContent(dir.path(), error));
    EXPECT_EQ(error, R"(Play.json: object 1 "A": "parent" refers to object 2, which is not in the scene)");
    EXPECT_EQ(world.objects().size(), before);
}

// Materials and clips belong to the whole game: any scene wears what any scene declares, scenes that
// share a look may each declare it alike, and a name declared differently is refused with both files.
TEST_F(ContentLoaderTest, AMaterialOrClipNameMeansOneThingInTheWholeGame) {
    // Both fragments end in a comma because they are passed as the extra text of writeScene and
    // can be joined one after the other.
    const std::string hero = R"("materials": [{"name": "Hero", "colour": "#2E86DE"}], )";
    const std::string wave = R"("animations": [{"name": "Wave", "keys": [{"time": 0}, {"time": 1}]}], )";
    write("list.json", R"({"scenes": ["Menu", "Play"]})");
    writeScene(
        "Menu", "[]",
        R"("materials": [{"name": "Hero", "colour": "#2E86DE"}, {"name": "Gold", "colour": "#FFD700"}], )" +
            wave);
    writeScene("Play", R"([{"id": 1, "name": "A"}])", hero + wave);
    std::string error;
    auto content = loadContent(dir.path(), error);
    ASSERT_TRUE(content) << error;
    World world;
    playContent(world, content);
    loadScene(world, "Play");
    world.runFrame(0.f);
    const LookLibraries& looks = world.service<LookLibraries>();
    // Gold is declared in Menu alone, yet it is found while Play is the scene that was loaded.
    ASSERT_TRUE(looks.material("Gold"));
    EXPECT_EQ(looks.material("Gold")->colour, *Colour::parse("#FFD700"));
    EXPECT_TRUE(looks.clip("Wave"));

    struct Case {
        std::string play;
        const char* message;
    };
    // Each case changes one detail of what Menu.json, still on disk from above, declares: the last
    // digit of Gold's colour, or a loop flag on Wave. That is enough to make the declarations
    // differ.
    const Case cases[] = {
        {R"("materials": [{"name": "Gold", "colour": "#FFD701"}], )",
         R"(Play.json: material "Gold" is declared differently in Menu.json (a name is one material in the whole game))"},
        {R"("animations": [{"name": "Wave", "loop": true, "keys": [{"time": 0}, {"time": 1}]}], )",
         R"(Play.json: animation clip "Wave" is declared differently in Menu.json (a name is one animation clip in the whole game))"},
    };
    for (const Case& each : cases) {
        writeScene("Play", "[]", each.play);
        EXPECT_FALSE(loadContent(dir.path(), error)) << each.play;
        EXPECT_EQ(error, each.message);
    }
}

TEST_F(ContentLoaderTest, TheManifestComesWithTheContentAndAFaultyOneRefusesIt) {
    write("list.json", R"({"scenes": ["Menu"]})");
    writeScene("Menu", "[]");
    std::string error;
    auto content = loadContent(dir.path(), error);
    ASSERT_TRUE(content) << error;
    // The manifest may be missing altogether: the content still loads and given is false. When
    // present, it lies beside the scenes folder, not inside it.
    EXPECT_FALSE(content->assets().given);
    std::ofstream(dir / "assets.json") << R"({"sounds": {"coin": {"voice": "coin"}}})";
    content = loadContent(dir.path(), error);
    ASSERT_TRUE(content) << error;
    ASSERT_TRUE(content->assets().sound("coin"));
    EXPECT_EQ(content->assets().sound("coin")->voice, Voice::Coin);
    std::ofstream(dir / "assets.json") << R"({"sounds": {"coin": {"voice": "coins"}}})";
    EXPECT_FALSE(loadContent(dir.path(), error));
    // The first 50 characters end just before the list of voices, so adding a voice does not
    // disturb this test.
    EXPECT_EQ(error.substr(0, 50), R"(assets.json: sound "coin": "voice" must be one of )");
}

TEST_F(ContentLoaderTest, RefusesABadList) {
    struct Case {
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {R"({"scenes": ["../../etc/passwd"]})",
         R"(list.json: scene 0: a scene name may hold only letters, digits, spaces, "_" and "-", got "../../etc/passwd")"},
        {R"({"scenes": ["Menu", "Menu"]})", R"(list.json: scene 1: "Menu" is listed twice)"},
        {R"({"scenes": []})", "list.json: the list names no scene"},
        {R"(["Menu"])", R"(list.json: expects {"scenes": ["FirstScene", ...], "opening": "FirstScene"})"},
        {R"({"scenes": ["Menu"], "opening": "Shop"})",
         R"(list.json: "opening" must name a listed scene, got "Shop")"},
        {R"({"scenes": ["Menu"], "opening": 0})",
         R"(list.json: "opening" must name a listed scene, got number)"},
        {R"({"scenes": ["Menu"], "first": "Menu"})",
         R"(list.json: expects {"scenes": ["FirstScene", ...], "opening": "FirstScene"})"},
        {R"({"scenes": ["Other"]})",
         R"(Other.json: "scene" says "Menu", but the list names the file "Other")"},
    };
    writeScene("Menu", "[]");
    // The copy keeps "scene": "Menu" inside a file called Other.json, which is the mismatch the
    // last case of the table relies on.
    std::filesystem::copy_file(dir / "scenes" / "Menu.json", dir / "scenes" / "Other.json");
    for (const Case& each : cases) {
        write("list.json", each.list);
        std::string error;
        EXPECT_FALSE(loadContent(dir.path(), error)) << each.list;
        EXPECT_EQ(error, each.message);
    }
    // With the list gone the load must fail too. Only part of the message is compared here, unlike
    // in the table above.
    std::filesystem::remove(dir / "scenes" / "list.json");
    std::string error;
    EXPECT_FALSE(loadContent(dir.path(), error));
    EXPECT_THAT(error, testing::HasSubstr("list.json: cannot be read"));
}

}  // namespace
}  // namespace dash
