/*
 * Plays short clips on objects and checks the placement and colour that come out, frame by frame.
 * Clips are either built in code or declared in scene text, handed to a player, and then started
 * by name or as the starting clip. The keys use round numbers, so each expected value can be
 * worked out from the number of frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/look/AnimationPlayer.h"
#include "engine/look/Look.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/scene/SceneProbes.h"

namespace dash {
namespace {

constexpr float kFrame = 1.f / 60.f;

AnimationKey keyAt(float time, float height) {
    AnimationKey key;
    key.time = time;
    key.position.y = height;
    return key;
}

AnimationKey colourAt(float time, Colour colour) {
    AnimationKey key;
    key.time = time;
    key.colour = colour;
    return key;
}

// Two keys one second apart, so at t seconds into the clip the height is t times the full one.
AnimationClip rise(std::string name, float height, bool loop) {
    return {std::move(name), {keyAt(0.f, 0.f), keyAt(1.f, height)}, loop, {}};
}

TEST(AnimationPlayer, CrossFadesBetweenClipsOnTopOfGameMoves) {
    World world;
    Object& enemy = world.create("Enemy");
    auto& player = enemy.add<AnimationPlayer>();
    player.addClip(rise("Anim_Idle", 0.f, true));
    player.addClip(rise("Anim_Death", 2.f, false));
    player.clip = "Anim_Idle";
    enemy.setActive(false);
    enemy.setActive(true);  // goes live again: the starting clip plays
    EXPECT_EQ(player.playing(), "Anim_Idle");

    player.crossFade("Anim_Death", 0.5f);
    EXPECT_EQ(player.playing(), "Anim_Death");
    // 15 frames make 0.25 seconds. The death clip stands at 2 x 0.25 = 0.5 and the fade at 0.25 /
    // 0.5 = one half; the idle clip adds 0, which leaves a height of 0.25.
    for (int i = 0; i < 15; ++i)
        world.runFrame(kFrame);
    // A quarter second in: the death clip is at 0.5 and weighs half.
    EXPECT_NEAR(enemy.transform().localPosition().y, 0.25f, 1e-3f);

    enemy.transform().translate({0.f, 0.f, 3.f});  // the agent moves the enemy meanwhile
    for (int i = 0; i < 120; ++i)
        world.runFrame(kFrame);
    EXPECT_NEAR(enemy.transform().localPosition().y, 2.f, 1e-3f) << "the clip holds its last key";
    // The move of 3 survives 120 animated frames: the player works on top of the game's placement
    // and does not overwrite it.
    EXPECT_NEAR(enemy.transform().localPosition().z, 3.f, 1e-5f);

    player.crossFade("Anim_Missing");
    EXPECT_EQ(player.playing(), "Anim_Death");
    EXPECT_EQ(world.logLines().back(), "animation player of Enemy has no clip \"Anim_Missing\"");

    world.setTimeScale(0.f);
    player.crossFade("Anim_Idle", 0.f);
    // With the time scale at 0 this frame brings no game time, so the drop from 2 to 0 has to come
    // from the switch without a fade.
    world.runFrame(kFrame);
    EXPECT_NEAR(enemy.transform().localPosition().y, 0.f, 1e-5f);
}

TEST(AnimationPlayer, ColourKeysTintTheRendererAndCopiesStartAfresh) {
    World world;
    Object& gift = world.create("Gift");
    auto& renderer = gift.add<Look>();
    auto& player = gift.add<AnimationPlayer>();
    player.addClip({"Flash", {colourAt(0.f, Colour::black()), colourAt(1.f, Colour::green())}, false, {}});
    player.crossFade("Flash", 0.f);
    for (int i = 0; i < 30; ++i)
        world.runFrame(kFrame);
    EXPECT_NEAR(renderer.colour.g, 0.5f, 1e-3f);

    Object& copy = world.copy(gift);
    EXPECT_EQ(copy.get<AnimationPlayer>()->playing(), "");
    copy.get<AnimationPlayer>()->crossFade("Flash", 0.f);
    // No frame has run since the copy was made: a fade of 0 shows the clip's first key within the
    // call itself.
    EXPECT_EQ(copy.get<Look>()->colour, Colour::black());
}

TEST(AnimationPlayer, ClipsDeclaredInASceneFileAreTakenByNameAndHandOverWhenTheyEnd) {
    World world;
    test::loadInto(world, test::parseOrFail(R"({
      "scene": "Clips",
      "animations": [
        {"name": "TestArrive", "next": "TestRun", "keys": [{"time": 0, "scale": [0.1, 0.1, 0.1]}, {"time": 0.5}]},
        {"name": "TestRun", "loop": true, "keys": [{"time": 0}, {"time": 0.2, "position": [0, 0.2, 0]}, {"time": 0.4}]}
      ],
      "objects": [ {"id": 1, "name": "Model", "components": [
        {"class": "AnimationPlayer", "fields": {"clip": "TestArrive", "clips": ["TestArrive", "TestRun", "TestNone"]}}]} ]
    })"));
    world.runFrame(kFrame);
    Object& model = *test::objectNamed(world, "Model");
    auto& player = *model.get<AnimationPlayer>();
    EXPECT_EQ(player.playing(), "TestArrive");
    // One frame is 1/30 of the 0.5 seconds from scale 0.1 to 1, so the scale is about 0.1 + 0.9 /
    // 30 = 0.13.
    EXPECT_LT(model.transform().localScale().x, 0.2f);
    // With the frame above this makes 37, about 0.62 seconds: past the end of TestArrive at 0.5,
    // so the clip named as its next has taken over.
    for (int i = 0; i < 36; ++i)
        world.runFrame(kFrame);
    EXPECT_EQ(player.playing(), "TestRun");
    for (int i = 0; i < 60; ++i)
        world.runFrame(kFrame);
    // The keys of TestRun give no scale, and the small scale of the arrival must not linger under
    // it.
    EXPECT_NEAR(model.transform().localScale().x, 1.f, 1e-4f);
    bool reported = false;
    for (const std::string& line : world.logLines())
        reported = reported || line == "animation player of Model names the unknown clip \"TestNone\"";
    EXPECT_TRUE(reported);

    std::string error;
    EXPECT_FALSE(
        parseScene(R"({"scene": "S", "animations": [{"name": "A", "keys": [{"time": 1}, {"time": 0.5}]}],
        "objects": []})",
                   "s.json", error));
    // Keys are counted from 0, so key 1 is the one at 0.5, which lies before the key at 1 ahead of
    // it.
    EXPECT_EQ(error, R"(s.json: animation 0 "A": key 1: "time" goes back)");
}

}  // namespace
}  // namespace dash
