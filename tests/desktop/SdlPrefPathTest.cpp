#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/store/DataDir.h"
#include "hosts/desktop/SdlPrefPath.h"
#include "tests/support/TempDir.h"

namespace dash {
namespace {

// On a desktop SDL's folder for the game's files is the one the game has always used: nothing saved
// moves when saves follow SDL's folder where XDG's are absent.
TEST(SdlPrefPath, OnADesktopIsTheXdgDataFolder) {
    test::TempDir dir;
    std::optional<std::string> saved;
    if (const char* value = getenv("XDG_DATA_HOME")) saved = value;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const std::filesystem::path sdl = sdlPrefPath();
    const std::filesystem::path ours = defaultDataDir();
    if (saved) {
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(sdl.lexically_normal(), (ours / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(ours));
}

}  // namespace
}  // namespace dash
