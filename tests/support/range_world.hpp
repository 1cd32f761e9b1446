#pragma once
// The test range as the game builds it, in a world of its own with a
// temporary data folder, one frame in (play has started). For tests that
// link the scenes.

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "scenes/scene_list.hpp"
#include "support/temp_dir.hpp"

namespace pwtest {

struct RangeWorld {
    TempDir dir;
    pw::World world;

    explicit RangeWorld(double firstFrame = 1.0 / 60.0) {
        world.SetDataFolder(dir.path().string());
        scenes::RegisterScenes(world);
        EXPECT_TRUE(world.LoadSceneNow("range"));
        world.Frame(firstFrame);
    }
};

}  // namespace pwtest
