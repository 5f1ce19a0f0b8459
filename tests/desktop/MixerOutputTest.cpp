/*
 * Plays the sound sources of a small world through the mixer and reads back how many are playing
 * and how loud. The fixture opens the mixer and hands it to the world, which is how play() on a
 * source reaches it. Later changes of volume, mute or the object itself are checked after
 * update(), once a frame in a running game.
 */
#if defined(DASH_HAS_DESKTOP)

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "hosts/desktop/MixerOutput.h"

namespace dash {

namespace {

SoundSource& addSound(World& world, const std::string& name, const std::string& clip, bool loop) {
    SoundSource& source = world.create(name).add<SoundSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

// The real mixer on SDL's dummy driver: everything runs, nothing is heard.
class MixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the mixer opens, since SDL picks its audio driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string note;
        ASSERT_TRUE(audio.open(note)) << note;
        setAudioOutput(world, &audio);
    }
    // The mixer is declared after the world and so destroyed first; detaching it keeps the world
    // from pointing at a mixer that is gone.
    void TearDown() override { setAudioOutput(world, nullptr); }

    World world;
    MixerOutput audio;
};

TEST_F(MixerOutputTest, SourceThatGoesAwayOrHidesFallsSilent) {
    SoundSource& coin = addSound(world, "CoinSound", "coin", true);
    SoundSource& music = addSound(world, "Music", "music", true);
    coin.play();
    music.play();
    audio.update();
    EXPECT_EQ(audio.playingCount(), 2);

    // Both sounds loop, so neither ends by itself: the drop from 2 to 0 comes from the destroyed
    // object and the hidden one.
    world.destroy(coin.object());
    music.object().setActive(false);
    audio.update();
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(MixerOutputTest, MuteAndVolumeFollowTheSourceEveryFrame) {
    SoundSource& music = addSound(world, "Music", "music", true);
    music.setVolume(0.5f);
    music.play();
    // Full volume is 128 in the mixer, so a half gives 64.
    EXPECT_EQ(audio.volumeNow(music), 64);
    music.setMute(true);
    audio.update();
    EXPECT_EQ(audio.volumeNow(music), 0);
    music.setMute(false);
    music.setVolume(1.f);
    audio.update();
    EXPECT_EQ(audio.volumeNow(music), 128);
    // Playing again starts over on one channel, not a second copy on top.
    music.play();
    EXPECT_EQ(audio.playingCount(), 1);
    music.stop();
    // A stopped source reads -1, unlike a muted one, which plays on at 0.
    EXPECT_EQ(audio.volumeNow(music), -1);
}

TEST_F(MixerOutputTest, MusicOfAPersistentObjectPlaysOnThroughASceneLoad) {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("MainMenu", [](World& w) {
        SoundSource& music = addSound(w, "BackgroundMusic", "music", true);
        w.persist(music.object());
        music.play();
        // Loops but is not persisted, so it has to end with its scene.
        addSound(w, "MenuHum", "blip", true).play();
    });
    scenes->add("Runner", [](World&) {});
    setScenes(world, scenes);
    loadScene(world, 0);
    world.runFrame(0.02f);
    audio.update();
    ASSERT_EQ(audio.playingCount(), 2);

    loadScene(world, 1);
    world.runFrame(0.02f);
    audio.update();
    Object* music = world.find("BackgroundMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_GE(audio.volumeNow(*music->get<SoundSource>()), 0) << "the music stopped at the scene load";
}

}  // namespace

}  // namespace dash

#endif
