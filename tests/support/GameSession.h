#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/ContentLoader.h"
#include "engine/ui/TextLabel.h"
#include "hosts/common/Session.h"
#include "tests/support/TempDir.h"

namespace dash::test {

/// The game's own content folder, as the headless host loads it.
inline const std::filesystem::path kContent = std::filesystem::path(DASH_SOURCE_DIR) / "content";

/// The game as a player meets it: the real content through the headless session, on a fresh store in
/// a temporary directory.
class GameSession : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    /// Opens the game at `scene` (empty: the list's opening scene) and runs its first two frames, the
    /// main menu's and the scene's; `before` prepares the store before either runs.
    void openAt(const std::string& scene, const std::function<void(SqliteStore&)>& before = {},
                std::uint32_t seed = 1) {
        std::string error;
        SessionOptions options;
        options.content = loadContent(kContent, error);
        ASSERT_TRUE(options.content) << error;
        options.scene = scene;
        options.seed = seed;
        options.dataDir = dir.path();
        session = Session::open(options, error);
        ASSERT_TRUE(session) << error;
        if (before) before(session->store());
        frames(2);
        ASSERT_EQ(world().sceneName(), scene.empty() ? "MainMenu" : scene);
    }

    /// The open game; a test whose game did not open stops here (gtest reports the exception) instead
    /// of reaching through a null session.
    Session& game() {
        if (!session) throw std::runtime_error("the game did not open: see the failure above");
        return *session;
    }
    World& world() { return game().world(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            game().frame(kDt);
    }
    void run(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }
    /// Runs until `done` holds; false after `limit` seconds without it.
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
            if (done()) return true;
            game().frame(kDt);
        }
        return done();
    }

    /// Any object of that name, shown or hidden.
    Object* named(std::string_view name) {
        for (Object* object : world().objects())
            if (object->name() == name) return object;
        return nullptr;
    }
    std::string text(std::string_view name) { return named(name)->get<TextLabel>()->text(); }
    bool shown(std::string_view name) { return named(name)->activeSelf(); }
    int stored(std::string_view key, int fallback = -1) { return game().store().readInt(key, fallback); }
    /// How many events of that kind the trace has counted.
    std::int64_t count(std::string_view event) {
        const auto& counts = game().eventCounts();
        const auto found = counts.find(event);
        return found == counts.end() ? 0 : found->second;
    }

    TempDir dir;
    std::unique_ptr<Session> session;
};

}  // namespace dash::test
