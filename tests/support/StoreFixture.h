#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace dash::test {

/// A world with a real settings store in a fresh temporary directory and an empty scene list.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        std::string report;
        store = SqliteStore::open(dir / "settings.db", &report);
        world.setStore(store.get());
        setScenes(world, scenes);
    }

    /// Runs frames of 1/60 s until `seconds` of game time have passed.
    void run(double seconds) {
        const double end = world.time() + seconds;
        while (world.time() < end - 1e-9)
            world.runFrame(1.f / 60.f);
    }

    TempDir dir;
    std::unique_ptr<SqliteStore> store;
    std::shared_ptr<SceneList> scenes = std::make_shared<SceneList>();
    World world;
};

}  // namespace dash::test
