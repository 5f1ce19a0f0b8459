// The shop as a player meets it: the real scene files through the headless session, with the
// settings store prepared in a temporary directory before the shop opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/look/Camera.h"
#include "engine/look/Look.h"
#include "engine/scene/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/shop/ChangePlayerMaterial.h"
#include "game/shop/SkinCatalogue.h"
#include "hosts/common/BackAction.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

// Each test fills a fresh settings store, starts a real session on the shipped content, clicks
// buttons by name and compares labels, colours and scene with what the store then holds. State
// passes between screens through that store: a purchase writes it, the scene reloads, and the
// rebuilt shop is checked against it. The fixture owns one session and its directory at a time, so
// open must come before the other helpers, and a click needs frames after it before a scene change
// can be seen.
constexpr float kDt = 1.f / 60.f;
const std::filesystem::path kContent = std::filesystem::path(DASH_SOURCE_DIR) / "content";

/// What the store holds before the game starts: coins, the chosen skin, purchase keys by skin number.
struct Store {
    std::optional<int> coins = std::nullopt;
    std::optional<int> chosen = std::nullopt;
    std::vector<std::pair<int, std::string>> keys = {};
};

// Holds the session and its directory, with helpers that look objects up afresh on each call, so a
// check after a reload sees the rebuilt scene.
class ShopGame : public ::testing::Test {
protected:
    /// Opens the game at `scene` on a fresh store holding `before`, reached through the main menu.
    void open(const Store& before = {}, const std::string& scene = "Shop") {
        // The old session goes before its directory is replaced, so no open store is left on files
        // being removed. Tests that loop over cases call open repeatedly and rely on this.
        session.reset();
        dir = std::make_unique<test::TempDir>();
        std::string error;
        SessionOptions options;
        options.content = loadContent(kContent, error);
        ASSERT_TRUE(options.content) << error;
        options.scene = scene;
        options.dataDir = dir->path();
        session = Session::open(options, error);
        ASSERT_TRUE(session) << error;
        SqliteStore& store = session->store();
        // These writes come after the session opens but before its first frame, so the main menu
        // and the target scene both start with them in place.
        if (before.coins) store.writeInt("Coins", *before.coins);
        if (before.chosen) store.writeInt("MaterialNumber", *before.chosen);
        // A skin's button name doubles as its purchase key in the store; label and press use the
        // same string to find the button object.
        for (const auto& [number, value] : before.keys)
            store.writeString(skins::skin(number).button, value);
        frames(2);  // the main menu, then the scene's first frame
        ASSERT_EQ(world().sceneName(), scene);
    }

    World& world() { return session->world(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            session->frame(kDt);
    }
    /// Any object of that name, shown or hidden.
    Object& named(std::string_view name) {
        // Searches in the world's own order and returns the first match if a name occurs twice.
        for (Object* object : world().objects())
            if (object->name() == name) return *object;
        ADD_FAILURE() << "no object " << name;
        // ADD_FAILURE does not stop the test, and a reference has to refer to something, so the
        // first object stands in while the test carries on, already failed.
        return *world().objects().front();
    }
    TextLabel& label(int skin) { return *named(skins::skin(skin).button).get<Button>()->label; }
    // Reads both overlays, reports a mismatch as a failure, and answers with the lock's state.
    bool locked(int skin) {
        const skins::Skin& paid = skins::skin(skin);
        const bool lock = named(paid.lockName()).activeSelf(), fade = named(paid.fadeName()).activeSelf();
        EXPECT_EQ(lock, fade) << "lock and fade of skin " << skin << " go together";
        return lock;
    }
    /// Presses a skin's button as a player's click would, and lets the frame that follows run.
    void press(int skin) {
        EXPECT_TRUE(named(skins::skin(skin).button).get<Button>()->click());
        frames(2);
    }
    Colour camera() { return named("ShopCamera").get<Camera>()->background; }
    // The reference points into the live component, so compare it at once and don't hold it across
    // frames that may reload the scene.
    const std::string& preview() { return named("ShopCharacter").get<Look>()->material; }
    // The fallback of -1 marks an absent key, so a result of -1 in the case tables means nothing
    // was written. A test that stores -1 itself can't tell the two apart.
    int stored(std::string_view key) { return session->store().readInt(key, -1); }
    std::string storedText(std::string_view key) { return session->store().readString(key, "(absent)"); }
    // at throws if no scene load has been counted, so this needs a session that has already run
    // its first frames. Tests compare differences, since reaching the shop adds loads of its own.
    std::int64_t loads() { return session->eventCounts().at("scene.load"); }
    bool panelShown() { return named("NotEnoughMoneyMenu").activeSelf(); }
    /// Every paid skin but those in `except` is black and locked.
    void expectOthersLocked(const std::set<int>& except) {
        // Starts at 1 because skin 0 is free and has no locked state to check.
        for (int skin = 1; skin < skins::kCount; ++skin) {
            if (except.count(skin)) continue;
            EXPECT_EQ(label(skin).colour, Colour::black()) << skin;
            EXPECT_TRUE(locked(skin)) << skin;
            EXPECT_EQ(label(skin).text(), skins::skin(skin).priceText()) << skin;
        }
    }

    // Members are destroyed in reverse order, so keeping dir above session closes the session
    // first and removes the directory after it.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<Session> session;
};

TEST_F(ShopGame, FreshInstallChoosesTheFreeSkinAndLocksEveryOther) {
    open();
    EXPECT_EQ(preview(), "Skin0");
    EXPECT_EQ(named("LeftHand").get<Look>()->material, "Skin0") << "the preview's hands wear its skin";
    EXPECT_EQ(label(0).text(), "Selected");
    EXPECT_EQ(camera(), *Colour::parse("#2B3A4A")) << "skin 0 leaves the camera as the scene sets it";
    EXPECT_EQ(named("CoinsLabel").get<TextLabel>()->text(), "Coins : 0");
    expectOthersLocked({});
    // The prices shown are the ones charged.
    EXPECT_EQ(label(1).text(), "500$");
    EXPECT_EQ(label(2).text(), "2000$");
    EXPECT_EQ(label(3).text(), "6000$");
    EXPECT_FALSE(panelShown());
}

// Each price is tried one coin below and exactly at the limit: 1999 unlocks skin 1 alone, 2000
// adds skin 2, and 6000 opens all the rest. A negative total must unlock nothing.
TEST_F(ShopGame, CoinTotalsUnlockTheirTier) {
    struct Case {
        int coins;
        std::set<int> affordable;
    };
    std::set<int> all;
    for (int skin = 1; skin < skins::kCount; ++skin)
        all.insert(skin);
    for (const Case& each : {Case{499, {}}, Case{500, {1}}, Case{1999, {1}}, Case{2000, {1, 2}},
                             Case{5999, {1, 2}}, Case{6000, all}, Case{-20, {}}}) {
        SCOPED_TRACE(each.coins);
        open({.coins = each.coins});
        for (int skin : each.affordable) {
            EXPECT_EQ(label(skin).colour, Colour::green()) << skin;
            EXPECT_FALSE(locked(skin)) << skin;
        }
        expectOthersLocked(each.affordable);
    }
}

// Runs one press per case and checks the store, the number of reloads, the panel and the labels
// together. A press either reloads the shop or opens the panel, never both.
TEST_F(ShopGame, PressingASkinBuysOrSelectsItOrShowsThePanel) {
    struct Case {
        const char* what;
        Store before;
        int press;
        int coinsAfter;
        int chosenAfter;  // -1: never written
        bool reloads;
    };
    // Coins after a purchase are the total less the price, as in 1999 - 500 = 1499. Owned and free
    // skins leave the total alone, and a key counts as owned only when it reads exactly "bought",
    // so "Bought" and an empty value lead to the panel.
    const Case cases[] = {
        {"exactly 6000 buys skin 3", {.coins = 6000}, 3, 0, 3, true},
        {"5999 is short of skin 3", {.coins = 5999, .chosen = 1, .keys = {{1, "bought"}}}, 3, 5999, 1, false},
        {"1999 buys skin 1", {.coins = 1999}, 1, 1499, 1, true},
        {"1999 is short of skin 2", {.coins = 1999}, 2, 1999, -1, false},
        {"a bought skin with no coins", {.coins = 0, .keys = {{3, "bought"}}}, 3, 0, 3, true},
        {"the chosen skin again", {.coins = 9000, .chosen = 7, .keys = {{7, "bought"}}}, 7, 9000, 7, true},
        {"the free skin with no coins", {.chosen = 2, .keys = {{2, "bought"}}}, 0, -1, 0, true},
        {"a key that says \"Bought\"", {.coins = 100, .keys = {{3, "Bought"}}}, 3, 100, -1, false},
        {"a key that says nothing", {.coins = 100, .keys = {{3, ""}}}, 3, 100, -1, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        open(each.before);
        const std::string key(skins::skin(each.press).button);
        // Taken after open and before the press, so a refused purchase can be shown to leave even
        // an odd key value as it was.
        const std::string keyBefore = storedText(key);
        const std::int64_t loadsBefore = loads();
        press(each.press);
        EXPECT_EQ(stored("Coins"), each.coinsAfter);
        EXPECT_EQ(stored("MaterialNumber"), each.chosenAfter);
        EXPECT_EQ(loads(), loadsBefore + (each.reloads ? 1 : 0));
        EXPECT_EQ(panelShown(), !each.reloads);
        if (each.reloads) {
            EXPECT_EQ(storedText(key), each.press == 0 ? "(absent)" : "bought")
                << "skin 0's key is never written";
            EXPECT_EQ(label(each.press).text(), "Selected");
            EXPECT_EQ(preview(), "Skin" + std::to_string(each.press));
        } else {
            EXPECT_EQ(storedText(key), keyBefore) << "nothing else changes";
            EXPECT_EQ(label(each.press).colour, Colour::black());
            const int price = skins::skin(each.press).price;
            // Dereferencing coins needs a value, so every case with reloads set to false must give
            // a coin total.
            EXPECT_EQ(named("NotEnoughMoneyText").get<TextLabel>()->text(),
                      ChangePlayerMaterial::shortOfCoinsText(price, *each.before.coins));
        }
    }
}

TEST_F(ShopGame, ThePanelSaysHowManyMoreCoinsTheSkinNeeds) {
    // 6000 - 5999 = 1 takes the singular "coin"; the second call, short by 2000, takes the plural.
    EXPECT_EQ(ChangePlayerMaterial::shortOfCoinsText(6000, 5999),
              "You need 1 more coin\n(this skin costs 6000).\nEarn them in a run or in the arena.");
    EXPECT_EQ(ChangePlayerMaterial::shortOfCoinsText(2000, 0),
              "You need 2000 more coins\n(this skin costs 2000).\nEarn them in a run or in the arena.");
}

// The till rings and coins burst on the rebuilt shop; what carried them leaves by itself.
TEST_F(ShopGame, APurchaseHasItsSoundAndItsCarriersGoAfterTheReload) {
    open({.coins = 500});
    press(1);
    EXPECT_EQ(stored("Coins"), 0);
    ASSERT_NE(world().find("PurchaseSound"), nullptr) << "the sound outlives the reload";
    EXPECT_EQ(world().find("PurchaseSound")->get<SoundSource>()->playCount(), 1u);
    // 90 frames of 1/60 s make 1.5 s of play, by which time both carriers must have removed
    // themselves.
    frames(90);
    EXPECT_EQ(world().find("PurchaseSound"), nullptr);
    EXPECT_EQ(world().find("PurchaseBurst"), nullptr);
    press(0);  // a selection that buys nothing rings nothing
    EXPECT_EQ(world().find("PurchaseSound"), nullptr);
}

// What another program reading the file sees: the value of each key, or "(absent)".
std::vector<std::string> onDisk(const std::filesystem::path& file, const std::vector<std::string>& keys) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const std::string& key : keys) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement, so it is copied into the vector before
        // sqlite3_finalize releases it.
        values.emplace_back(sqlite3_step(query) == SQLITE_ROW
                                ? reinterpret_cast<const char*>(sqlite3_column_text(query, 0))
                                : "(absent)");
        // Finalizing comes before the close because sqlite3_close refuses a connection that still
        // has open statements.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return values;
}

// A purchase is one commit: the file never holds the skin without the charge or the charge without the
// choice, and each write is acknowledged only once all three are on disk.
TEST_F(ShopGame, APurchaseReachesTheDiskWholeBeforeAnyOfItIsAcknowledged) {
    open({.coins = 6000});
    const std::vector<std::string> keys{std::string(skins::skin(3).button), "Coins", "MaterialNumber"};
    std::vector<std::vector<std::string>> seen;
    // The observer reads the file afresh at each acknowledged write, so a snapshot taken too early
    // would show "(absent)" or the old total.
    session->store().setWriteObserver([&](std::string_view, std::string_view, bool) {
        seen.push_back(onDisk(dir->path() / "settings.db", keys));
    });
    // As the hosts give a click: posted, to act in the next frame's input step.
    Button* button = named(skins::skin(3).button).get<Button>();
    world().post([button] { EXPECT_TRUE(button->click()); });
    frames(2);
    // One acknowledgement for each key written. Every snapshot, the first included, must already
    // show the skin bought, 6000 - 6000 = 0 coins and skin 3 chosen.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& values : seen)
        EXPECT_EQ(values, (std::vector<std::string>{"bought", "0", "3"}));
}

TEST_F(ShopGame, APressBeforeTheReloadSpendsNothing) {
    open({.coins = 6000});
    // No frame runs between the two clicks, so the second acts on the old screen, where skin 4
    // still looks affordable. It must be judged by the 0 coins left after the first.
    for (int skin : {3, 4})
        EXPECT_TRUE(named(skins::skin(skin).button).get<Button>()->click());
    frames(2);
    EXPECT_EQ(stored("Coins"), 0);
    EXPECT_EQ(storedText(skins::skin(3).button), "bought");
    EXPECT_EQ(storedText(skins::skin(4).button), "(absent)") << "6000 coins buy one skin, not two";
    EXPECT_EQ(stored("MaterialNumber"), 3);
}

TEST_F(ShopGame, AfterAPurchaseTheShopRebuildsItselfFromTheStore) {
    open({.coins = 6500});
    press(11);
    // 6500 - 6000 = 500, exactly the price of skin 1, so the rebuilt shop must show that skin
    // unlocked beside the one just bought.
    EXPECT_EQ(stored("Coins"), 500);
    EXPECT_EQ(named("CoinsLabel").get<TextLabel>()->text(), "Coins : 500");
    EXPECT_EQ(camera(), *Colour::parse("#7544CB"));
    EXPECT_EQ(label(11).text(), "Selected");
    EXPECT_FALSE(locked(11));
    EXPECT_EQ(label(0).text(), "Select");
    EXPECT_EQ(label(1).colour, Colour::green()) << "500 still pays for skin 1";
    expectOthersLocked({1, 11});
}

TEST_F(ShopGame, TheChosenSkinColoursTheCameraAndReadsSelected) {
    struct Case {
        int chosen;
        const char* camera;
    };
    for (const Case& each : {Case{11, "#7544CB"}, Case{5, "#904661"}, Case{4, "#B84956"}}) {
        SCOPED_TRACE(each.chosen);
        // With 0 coins nothing is affordable, so the purchase key alone keeps the chosen skin
        // unlocked.
        open({.coins = 0, .chosen = each.chosen, .keys = {{each.chosen, "bought"}}});
        EXPECT_EQ(camera(), *Colour::parse(each.camera));
        EXPECT_EQ(label(each.chosen).text(), "Selected");
        EXPECT_FALSE(locked(each.chosen));
        EXPECT_EQ(preview(), "Skin" + std::to_string(each.chosen));
        expectOthersLocked({each.chosen});
    }
}

TEST_F(ShopGame, TheShortOfCoinsPanelClosesWithItsControl) {
    open({.coins = 10});
    press(20);
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(named("CloseNotEnoughMoney").get<Button>()->click());
    frames(1);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(stored("Coins"), 10);

    // The way back closes the open panel before it leaves the shop.
    press(20);
    ASSERT_TRUE(panelShown());
    // The same back action is used twice: with the panel up it closes the panel and stays in the
    // shop, and with the panel gone it leads to the main menu.
    EXPECT_EQ(goBack(world()), BackOutcome::Clicked);
    frames(2);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world().sceneName(), "Shop");
    EXPECT_EQ(goBack(world()), BackOutcome::Clicked);
    frames(2);
    EXPECT_EQ(world().sceneName(), "MainMenu");
}

TEST_F(ShopGame, AStoredNumberThatIsNoSkinWearsTheFreeSkinAndSaysSoOnce) {
    // The two numbers lie on either side of the valid range: 20 is still a skin, so 21 is the
    // first past the end.
    for (const auto& [scene, body] : {std::pair{"Shop", "ShopCharacter"}, std::pair{"Runner", "Player"},
                                      std::pair{"MainMenu", "MenuHero"}})
        for (int chosen : {21, -1}) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(chosen));
            open({.chosen = chosen}, scene);
            // The extra frames give a message repeated every frame the chance to appear, which the
            // count of 1 below would catch.
            frames(3);
            EXPECT_EQ(named(body).get<Look>()->material, "Skin0");
            const auto& lines = world().logLines();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& line) {
                                        return line.find("which is no skin") != std::string::npos;
                                    }),
                      1);
        }
}

TEST_F(ShopGame, EveryCharacterWearsTheChosenSkin) {
    for (const auto& [scene, body] : {std::pair{"Runner", "Player"}, std::pair{"Arena", "MainCharacter"},
                                      std::pair{"MainMenu", "MenuHero"}}) {
        SCOPED_TRACE(scene);
        open({.chosen = 17}, scene);
        Object& character = named(body);
        // The hands are separate objects with a Look of their own, so each is checked as well as
        // the body.
        for (const Object* part : {&character, character.child("LeftHand"), character.child("RightHand")})
            EXPECT_EQ(part->get<Look>()->material, "Skin17") << part->name();
    }
}

// Every screen from the main menu and back: the shop one step back, the arena one more, the runner one on.
TEST_F(ShopGame, EveryScreenIsReachedFromTheMainMenuAndLeadsBack) {
    open({}, "MainMenu");
    // Each click starts from the screen the previous one reached, so the order of the calls below
    // is part of the test.
    const auto click = [&](std::string_view button, std::string_view lands) {
        EXPECT_TRUE(named(button).get<Button>()->click()) << button;
        frames(1);
        EXPECT_EQ(world().sceneName(), lands) << "after " << button;
    };
    click("ShopButton", "Shop");
    click("ArenaButton", "Arena");
    world().setTimeScale(0.f);  // as the arena's game over leaves it
    // The menu is opened by hand instead of playing the arena to its end. With time scale 0 the
    // frame must still carry out the click and the scene change.
    named("GameOverMenu").setActive(true);
    click("MenuButton", "Shop");
    EXPECT_EQ(world().timeScale(), 1.f) << "the way back lets time run again";
    click("BackButton", "MainMenu");
    click("PlayButton", "Runner");
}

}  // namespace
}  // namespace dash
