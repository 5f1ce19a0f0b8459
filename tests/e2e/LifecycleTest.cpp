// Leaving the screen and coming back, as a phone's player does (the home button, another app on
// top), through the same script lines a window's recording writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/NumberText.h"
#include "engine/store/DataDir.h"
#include "hosts/common/InputScript.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

// Hears whether the host's sound is paused.
class PausableOutput final : public AudioOutput {
public:
    void play(SoundSource& /*source*/) override {}
    void stop(SoundSource& /*source*/) override {}
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused_ = false;
};

class Lifecycle : public test::GameSession {
protected:
    void SetUp() override {
        openAt("Runner");
        setAudioOutput(world(), &sound);
    }
    void TearDown() override {
        if (session) setAudioOutput(world(), nullptr);
        if (blocker) sqlite3_close(blocker);
    }
    /// One script line at `delay` seconds from now; it acts in the frame whose end reaches it.
    void soon(const std::string& verb, double delay = 0.05) {
        std::string error;
        auto parsed =
            InputScript::parse(numberText(world().unscaledTime() + delay) + " " + verb, "test", error);
        ASSERT_TRUE(parsed) << error;
        game().setScript(std::move(*parsed));
    }
    Object& player() { return *world().find("Player"); }
    /// A coin from the scene's own template, right in front of the character.
    void coinAhead() {
        Object& coin = world().copy(*named("Coin"));
        const glm::vec3 at = player().transform().position();
        coin.transform().setPosition({at.x, 6.5f, at.z + 1.5f});
        coin.setActive(true);
    }
    /// Another program holds the store's write lock: the game's writes are kept and retried.
    void lockTheStore() {
        ASSERT_EQ(sqlite3_open(settingsFile(dir.path()).c_str(), &blocker), SQLITE_OK);
        // The game's checkpointer thread may hold the log's index for a moment as we start.
        sqlite3_busy_timeout(blocker, 5000);
        ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void unlockTheStore() { sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr); }
    /// What another program reads from the store's file now.
    int onDisk(const char* key) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT value FROM settings WHERE key = '") + key + "'";
        EXPECT_EQ(sqlite3_prepare_v2(blocker, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(blocker);
        const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

    PausableOutput sound;
    sqlite3* blocker = nullptr;
};

// A run sent to the background mid-lane for 30 s of real time comes back at the same distance, with
// every value written before it left on disk: also the one the disk refused a moment before, which
// would otherwise have waited for its retry.
TEST_F(Lifecycle, ARunAwayForThirtySecondsComesBackWhereItWasWithEverythingSaved) {
    run(2.0);
    const int before = stored("Coins", 0);
    lockTheStore();
    coinAhead();
    run(0.5);
    const int coins = stored("Coins");
    ASSERT_GT(coins, before) << "the game reads what it wrote";
    ASSERT_EQ(count("store.unsaved"), 1);
    unlockTheStore();
    soon("background");
    frames(4);
    EXPECT_EQ(count("app.background"), 1);
    EXPECT_EQ(onDisk("Coins"), coins) << "leaving saved the kept value at once";
    EXPECT_EQ(count("store.saved"), 1);
    EXPECT_TRUE(sound.paused_);

    const std::string distance = text("DistanceText");
    const glm::vec3 at = player().transform().position();
    run(30.0);
    EXPECT_EQ(text("DistanceText"), distance);
    EXPECT_EQ(player().transform().position(), at) << "the runner does not run on behind the player's back";

    soon("foreground");
    frames(4);
    EXPECT_FALSE(sound.paused_);
    EXPECT_EQ(count("app.foreground"), 1);
    EXPECT_EQ(count("frame.resumed"), 1);
    run(1.5);
    EXPECT_NE(text("DistanceText"), distance) << "and goes on from there";
    EXPECT_GT(player().transform().position().z, at.z);
}

// Low memory saves the kept values too, and the game plays on.
TEST_F(Lifecycle, LowMemorySavesWhatIsKeptAndPlaysOn) {
    run(1.0);
    lockTheStore();
    coinAhead();
    run(0.5);
    const int coins = stored("Coins");
    ASSERT_EQ(count("store.unsaved"), 1);
    unlockTheStore();
    soon("lowmemory");
    frames(4);
    EXPECT_EQ(onDisk("Coins"), coins);
    EXPECT_EQ(count("app.lowmemory"), 1);
    EXPECT_FALSE(world().suspended());
}

}  // namespace
}  // namespace dash
