#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "hosts/common/Session.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

// The main menu holds the music and its volume control; every visit after the first brings a copy of
// the music object that removes itself at creation.
class MenuMusic : public test::GameSession {
protected:
    void SetUp() override { openAt(""); }
    void visit(const char* scene) {
        loadScene(world(), scene);
        frames(2);
        ASSERT_EQ(world().sceneName(), scene);
    }
    std::int64_t plays() { return count("sound.play"); }
    SoundSource& music() { return *world().find("BackgroundMusic")->get<SoundSource>(); }
    /// Clicks the shown button of that name as a player would; false when there is none to click.
    bool click(std::string_view name) {
        Object* object = world().find(name);
        Button* button = object ? object->get<Button>() : nullptr;
        return button && button->click();
    }
};

TEST_F(MenuMusic, LaterVisitsStartNoSecondMusic) {
    const ObjectRef first = world().find("BackgroundMusic")->ref();
    EXPECT_EQ(plays(), 1) << "the music starts once, with the first menu";
    for (int round = 0; round < 2; ++round) {
        visit("Runner");
        const std::int64_t before = plays();
        visit("MainMenu");
        EXPECT_EQ(plays(), before) << "the menu's own copy removes itself and starts nothing";
    }
    EXPECT_EQ(world().find("BackgroundMusic")->ref(), first);
}

// A player who chose HIGH, played and came back keeps hearing HIGH when the settings open again, and
// the panel marks it: the control starts where the music plays, for the rest of the launch.
TEST_F(MenuMusic, TheVolumeControlMovesTheMusicThatPlaysOnEveryVisitAndKeepsItsLevel) {
    const char* levels[] = {"VolumeHighButton", "VolumeMidButton", "VolumeLowButton"};
    const char* frames3[] = {"VolumeHighFrame", "VolumeMidFrame", "VolumeLowFrame"};
    const float volumes[] = {0.8f, 0.3f, 0.05f};
    float before = 0.05f;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            visit("Runner");
            visit("MainMenu");
        }
        ASSERT_TRUE(click("SettingsButton"));
        frames(2);
        EXPECT_FLOAT_EQ(music().volume(), before) << "opening the settings changes nothing heard";
        ASSERT_TRUE(click(levels[round]));
        frames(1);
        EXPECT_FLOAT_EQ(music().volume(), volumes[round]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(world().find(frames3[i]) != nullptr, i == round) << frames3[i];
        before = volumes[round];
    }
    for (const std::string& line : world().logLines())
        EXPECT_EQ(line.find("missing or destroyed"), std::string::npos) << line;
}

}  // namespace
}  // namespace dash
