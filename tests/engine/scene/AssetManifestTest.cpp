/*
 * Runs short manifest texts through parseAssetManifest and checks both of its outcomes. An
 * accepted text gives a manifest whose sounds and pictures are looked up by name, with defaults
 * for the keys left out. A faulty text gives a false result and a message in the error string that
 * says where the fault is and what was expected. The texts sit in the tests themselves, so no file
 * is read, though the messages still begin with assets.json.
 */
#include <gtest/gtest.h>

#include "engine/scene/AssetManifest.h"

namespace dash {
namespace {

// The two sounds differ on purpose: "enemy3" states its variant and must read back 3, while "hit"
// leaves it out and must read back 0.
TEST(AssetManifest, SaysWhatEachSoundAndPictureIs) {
    std::string error;
    const auto manifest = parseAssetManifest(R"({
      "sounds": {"enemy3": {"voice": "enemyArrival", "variant": 3}, "hit": {"voice": "obstacle"}},
      "pictures": {"Lock": {"file": "Lock.png", "standIn": "card"},
                   "ArrowUpLeft": {"standIn": "arrow", "points": [-1, 1]}}})",
                                             error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_TRUE(manifest->given);
    // The ASSERT ends the test here if the lookup finds nothing, because the next lines reach
    // through its result.
    ASSERT_TRUE(manifest->sound("enemy3"));
    EXPECT_EQ(manifest->sound("enemy3")->voice, Voice::EnemyArrival);
    EXPECT_EQ(manifest->sound("enemy3")->variant, 3);
    EXPECT_EQ(manifest->sound("hit")->voice, Voice::Obstacle);
    EXPECT_EQ(manifest->sound("hit")->variant, 0);
    EXPECT_FALSE(manifest->sound("coin"));
    EXPECT_EQ(manifest->picture("Lock")->file, "Lock.png");
    EXPECT_EQ(manifest->picture("ArrowUpLeft")->standIn, StandInShape::Arrow);
    // The pair is x then y, with x to the right and y up, so [-1, 1] points up and to the left.
    EXPECT_EQ(manifest->picture("ArrowUpLeft")->points, glm::vec2(-1.f, 1.f));
    EXPECT_TRUE(manifest->picture("ArrowUpLeft")->file.empty());
}

TEST(AssetManifest, RefusesAFaultyManifestWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{", "assets.json: not JSON"},
        {R"({"sounds": {}, "materials": []})",
         R"(assets.json: unknown key "materials" (a manifest holds "sounds" and "pictures"))"},
        {R"({"sounds": ["coin"]})",
         R"(assets.json: "sounds": expects an object of names, each with what it is, got array)"},
        {R"({"sounds": {"coin": {}}})",
         R"(assets.json: sound "coin": "voice" is missing (one of coin, money, gift, misteryBox, obstacle, shield, shot, enemyArrival, enemyDeath, reload, gameOver, music, newBest, purchase, click, blip))"},
        {R"({"sounds": {"coin": {"voice": "coin", "loud": true}}})",
         R"(assets.json: sound "coin": unknown key "loud")"},
        {R"({"sounds": {"enemy": {"voice": "enemyArrival", "variant": -1}}})",
         R"(assets.json: sound "enemy": "variant" expects a whole number from 0 to 99, got -1)"},
        {R"({"sounds": {"coin": {"voice": "coin"}, "coin": {"voice": "money"}}})",
         R"(assets.json: "coin" is given twice)"},
        {R"({"pictures": {"Lock": {"file": "../../etc/passwd", "standIn": "card"}}})",
         R"(assets.json: picture "Lock": "file" expects a file name in pictures/ (letters, digits, "_", "-", "."), got "../../etc/passwd")"},
        {R"({"pictures": {"Lock": {"file": "Lock.png"}}})",
         R"(assets.json: picture "Lock": "standIn" is missing: what is drawn without its file (one of card, frame, shield, arrow, coin))"},
        {R"({"pictures": {"Star": {"standIn": "star"}}})",
         R"(assets.json: picture "Star": "standIn" must be one of card, frame, shield, arrow, coin, got "star")"},
        {R"({"pictures": {"Arrow": {"standIn": "arrow", "points": [0, 0]}}})",
         R"(assets.json: picture "Arrow": "points" is [0, 0], which points nowhere)"},
        {R"({"pictures": {"Arrow": {"standIn": "arrow", "points": "up"}}})",
         R"(assets.json: picture "Arrow": "points" expects [x, y] (x right, y up), got "up")"},
    };
    for (const Case& each : cases) {
        // A fresh string for each case keeps a message left by the case before from passing for
        // this one.
        std::string error;
        EXPECT_FALSE(parseAssetManifest(each.text, error)) << each.text;
        EXPECT_EQ(error, each.message);
    }
}

}  // namespace
}  // namespace dash
