/*
 * Checks how defaultDataDir() picks a directory from XDG_DATA_HOME and HOME, and when the folder
 * supplied by the platform takes over. The rows of one table run through both parameterised tests,
 * which set the two variables and compare the path. The environment belongs to the whole process,
 * so the fixture saves both variables before a test and restores them after it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/store/DataDir.h"

namespace dash {
namespace {

struct Environment {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

class DataDirTest : public ::testing::TestWithParam<Environment> {
protected:
    void SetUp() override {
        for (auto& [name, saved] : saved_) {
            // Copied into a string because later setenv calls may invalidate the pointer; an unset
            // variable stays nullopt and is unset again in TearDown.
            if (const char* value = getenv(name)) saved = value;
        }
    }
    void TearDown() override {
        for (const auto& [name, saved] : saved_)
            set(name, saved ? saved->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
};

TEST_P(DataDirTest, FollowsTheEnvironment) {
    set("XDG_DATA_HOME", GetParam().xdgDataHome);
    set("HOME", GetParam().home);
    EXPECT_EQ(defaultDataDir(), std::filesystem::path(GetParam().expected));
}

// A platform without XDG (a phone) names its own folder; it is asked only where XDG's are absent.
TEST_P(DataDirTest, ThePlatformsFolderServesWhereXdgsAreAbsent) {
    set("XDG_DATA_HOME", GetParam().xdgDataHome);
    set("HOME", GetParam().home);
    static bool asked = false;
    // The static outlives one run, so it is cleared for the next row.
    asked = false;
    setPlatformDataDir([] {
        asked = true;
        return std::filesystem::path("/data/app/files");
    });
    const std::filesystem::path found = defaultDataDir();
    // Removed before the checks so that later tests do not inherit it.
    setPlatformDataDir(nullptr);
    const bool noXdg = std::string_view(GetParam().expected) == "./.dashfield";
    EXPECT_EQ(found,
              noXdg ? std::filesystem::path("/data/app/files") : std::filesystem::path(GetParam().expected));
    EXPECT_EQ(asked, noXdg);
}

// An empty or relative XDG_DATA_HOME counts as absent and HOME decides; an empty HOME counts as
// unset.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirTest,
    ::testing::Values(Environment{"/x/data", "/home/ann", "/x/data/dashfield"},
                      Environment{nullptr, "/home/ann", "/home/ann/.local/share/dashfield"},
                      Environment{"", "/home/ann", "/home/ann/.local/share/dashfield"},
                      Environment{"relative/data", "/home/ann", "/home/ann/.local/share/dashfield"},
                      Environment{nullptr, nullptr, "./.dashfield"},
                      Environment{nullptr, "", "./.dashfield"}));

TEST(SettingsFileTest, IsSettingsDbInTheDataDir) {
    EXPECT_EQ(settingsFile("/data/dashfield"), std::filesystem::path("/data/dashfield/settings.db"));
}

}  // namespace
}  // namespace dash
