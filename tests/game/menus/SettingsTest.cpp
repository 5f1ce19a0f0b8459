/*
 * Checks the settings screen: the steering choice and its frames, the joystick's axis mode, the
 * volume control and the music object that outlives reloads. The fixture's builder makes a whole
 * screen at each load, and the components read the store or their sound source when the first
 * frame starts them. Tests therefore prepare the stored values first, then open the scene and look
 * at the result. The music tests compare instances across reloads and across separate worlds,
 * since each world must have one of its own.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BackgroundMusicScript.h"
#include "game/menus/ChangeVolume.h"
#include "game/menus/JoystickChangeAxis.h"
#include "game/menus/PlayerControllsChoice.h"
#include "tests/support/StoreFixture.h"

namespace dash {
namespace {

class Settings : public test::StoreFixture {
protected:
    // The builder wires the references by hand, as scene data would, before any frame runs and the
    // components start.
    Settings() {
        scenes->add("Settings", [this](World& w) {
            sliderFrame = &w.create("SliderFrame");
            tiltFrame = &w.create("TiltFrame");
            // Both frames begin hidden, so a frame found shown was switched on by the choice
            // component.
            sliderFrame->setActive(false);
            tiltFrame->setActive(false);
            Object& screen = w.create("Screen");
            choice = &screen.add<PlayerControllsChoice>();
            choice->sliderFrame = sliderFrame->ref();
            choice->tiltFrame = tiltFrame->ref();
            Object& stick = w.create("Joystick");
            joystick = &stick.add<Joystick>();
            Object& back = w.create("Background");
            image = &back.add<Image>();
            axis = &screen.add<JoystickChangeAxis>();
            axis->onScreenJoystick = Ref<Joystick>(*joystick);
            axis->background = Ref<Image>(*image);
            axis->axisSprite = "HorizontalArrows";
            // Each load makes another music object. From the second load on, the new copy finds
            // one already in place and has to remove itself.
            Object& music = w.create("BackgroundMusic");
            music.add<SoundSource>();
            music.add<BackgroundMusicScript>();
            source = &w.create("Speaker").add<SoundSource>();
            volume = &screen.add<ChangeVolume>();
            volume->audioSource = Ref<SoundSource>(*source);
        });
    }
    void open() {
        loadScene(world, "Settings");
        world.runFrame(1.f / 60.f);
    }

    // These point into the scene loaded last; open() sets them again.
    Object* sliderFrame = nullptr;
    Object* tiltFrame = nullptr;
    PlayerControllsChoice* choice = nullptr;
    Joystick* joystick = nullptr;
    Image* image = nullptr;
    JoystickChangeAxis* axis = nullptr;
    SoundSource* source = nullptr;
    ChangeVolume* volume = nullptr;
};

TEST_F(Settings, TheStoredChoiceMarksItsFrame) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool tiltShown;
        bool sliderShown;
    };
    // Only "Tilt" marks tilt here: "slider" in lower case is neither word and marks the slider.
    for (Case c : {Case{nullptr, true, false}, Case{"Tilt", true, false}, Case{"Slider", false, true},
                   Case{"slider", false, true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The absent case has to come first: once a later case has written the key, it stays in
        // the store for the rest of the loop.
        if (c.stored) saved::kControllsChoice.write(*store, c.stored);
        open();
        EXPECT_EQ(tiltFrame->activeSelf(), c.tiltShown);
        EXPECT_EQ(sliderFrame->activeSelf(), c.sliderShown);
    }
}

TEST_F(Settings, ChangingTheChoiceSavesItButLeavesTheFrames) {
    open();
    // The frames are marked when the screen starts, so after this call the tilt frame still shows
    // although the store already says "Slider".
    choice->ChangeControllsChoice("Slider");
    EXPECT_EQ(saved::kControllsChoice.read(*store), "Slider");
    EXPECT_TRUE(tiltFrame->activeSelf());
    EXPECT_FALSE(sliderFrame->activeSelf());
}

TEST_F(Settings, AxisChangedDoesTheSameWhateverTheIndex) {
    for (int index : {0, 1, 2}) {
        // Reloading gives each index a new joystick with horizontalOnly off, so a flag left by the
        // previous index cannot pass for this one's work.
        open();
        EXPECT_FALSE(joystick->horizontalOnly);
        axis->AxisChanged(index);
        EXPECT_TRUE(joystick->horizontalOnly);
        EXPECT_EQ(image->picture, "HorizontalArrows");
    }
}

// The control starts at the volume the music plays at: opening the settings changes nothing heard.
TEST_F(Settings, VolumeFollowsTheControlAndStartsWhereTheSourcePlays) {
    open();
    for (float playing : {0.05f, 0.8f}) {
        // The source is set before the control exists. The control must take up 0.05 or 0.8 when
        // it starts and not push a value of its own onto the source.
        source->setVolume(playing);
        ChangeVolume& control = world.create("Panel").add<ChangeVolume>();
        control.audioSource = Ref<SoundSource>(*source);
        world.runFrame(1.f / 60.f);
        EXPECT_FLOAT_EQ(control.volume(), playing);
        EXPECT_FLOAT_EQ(source->volume(), playing);
        control.AdjustVolume(0.3f);
        world.runFrame(1.f / 60.f);
        EXPECT_FLOAT_EQ(source->volume(), 0.3f);
        // Removed so that this round's control does not act on the source that the next round
        // sets.
        world.destroy(control.object());
    }
}

TEST_F(Settings, OneMusicObjectSurvivesReloadsAndLaterCopiesRemoveThemselves) {
    open();
    // A reference is kept instead of a pointer because it can still be asked whether its object is
    // alive after the reloads.
    const ObjectRef first = BackgroundMusicScript::Instance(world)->object().ref();
    for (int reload = 0; reload < 3; ++reload)
        open();
    int musicObjects = 0;
    // Counts by name over all objects, so a copy that failed to remove itself would make the count
    // more than 1.
    for (Object* object : world.objects())
        if (object->name() == "BackgroundMusic") ++musicObjects;
    EXPECT_EQ(musicObjects, 1);
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(BackgroundMusicScript::Instance(world)->object().ref(), first);
    EXPECT_EQ(world.find("BackgroundMusic"), first.get());
}

TEST_F(Settings, ADestroyedMusicObjectLetsTheNextCopyTakeOver) {
    open();
    // With the holder gone the instance must read as null; otherwise the copy made by the next
    // load would take itself for a duplicate and remove itself too.
    world.destroy(BackgroundMusicScript::Instance(world)->object());
    world.runFrame(1.f / 60.f);
    EXPECT_EQ(BackgroundMusicScript::Instance(world), nullptr);
    open();
    ASSERT_NE(BackgroundMusicScript::Instance(world), nullptr);
    EXPECT_TRUE(BackgroundMusicScript::Instance(world)->object().persistent());
}

TEST_F(Settings, EachWorldKeepsItsOwnMusic) {
    open();
    // A second game in the same process (a test, a replay) has music of its own.
    World other;
    // The first world already has its music. An instance shared by the whole process would make
    // this copy give way, and the checks below would fail.
    other.create("BackgroundMusic").add<BackgroundMusicScript>();
    other.runFrame(1.f / 60.f);
    ASSERT_NE(BackgroundMusicScript::Instance(other), nullptr);
    EXPECT_NE(BackgroundMusicScript::Instance(other), BackgroundMusicScript::Instance(world));
    EXPECT_TRUE(BackgroundMusicScript::Instance(other)->object().persistent());
}

// Uses no fixture, because the first world has to end in the middle of the test.
TEST(MusicWorld, AWorldThatEndsWithItsMusicDestroyedLeavesNothingBehind) {
    {
        World first;
        Object& music = first.create("BackgroundMusic");
        music.add<BackgroundMusicScript>();
        first.runFrame(1.f / 60.f);
        first.destroy(music);  // destroyed, not yet freed, when the world ends
    }
    // This world may occupy the same memory as the one that just ended, so anything remembered by
    // world address would turn up here as a false owner of the music.
    World next;
    next.create("BackgroundMusic").add<BackgroundMusicScript>();
    next.runFrame(1.f / 60.f);
    ASSERT_NE(BackgroundMusicScript::Instance(next), nullptr);
    EXPECT_TRUE(next.find("BackgroundMusic")->persistent());
}

}  // namespace
}  // namespace dash
