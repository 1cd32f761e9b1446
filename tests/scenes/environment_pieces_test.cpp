// The two backdrops at each of the Arcade's three anchors: everything taller
// than a tuft of grass stands behind the field, behind the targets or
// behind the side camera, never on the field nor between the side camera
// and it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/world.hpp"
#include "scenery_bounds.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "support/log_capture.hpp"

namespace {

using pw::Vector3;

constexpr float kGrassHeight = 0.2f;
constexpr float kBehindFieldZ = 16.0f;     // z at or beyond: behind the field
constexpr float kBehindTargetsX = -80.0f;  // x at or below: behind the targets
constexpr float kBehindCameraZ = -64.0f;   // z at or below: behind the side camera

struct BackdropCase {
    const char* piece;
    Vector3 anchor;
};

class EnvironmentPieceTest : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(EnvironmentPieceTest, KeepsTheFieldAndTheSideCamerasViewClear) {
    pwtest::LogCapture log;
    pw::World world;
    scenes::arcade::RegisterArcadeScenery(world);
    auto piece = world.Instantiate(GetParam().piece, GetParam().anchor, pw::Quaternion::identity());
    ASSERT_TRUE(piece);
    EXPECT_EQ(log.errors(), 0);
    int tall = 0;
    scenetest::ForEachBelow(*piece, [&](const pw::SceneObject& o) {
        const scenetest::Box b = scenetest::MeshBox(o);
        if (b.empty() || b.max.y <= kGrassHeight) return;
        ++tall;
        const bool backdrop =
            b.min.z >= kBehindFieldZ || b.max.x <= kBehindTargetsX || b.max.z <= kBehindCameraZ;
        EXPECT_TRUE(backdrop) << o.name() << " (under " << o.parentObject()->name() << ") spans x "
                              << b.min.x << ".." << b.max.x << ", z " << b.min.z << ".." << b.max.z
                              << ", up to y " << b.max.y;
    });
    EXPECT_GT(tall, 100) << "a bare backdrop";
}

INSTANTIATE_TEST_SUITE_P(Anchors, EnvironmentPieceTest,
                         ::testing::Values(BackdropCase{scenes::arcade::kEnvironment1, {0, 0, 0}},
                                           BackdropCase{scenes::arcade::kEnvironment1, {-6, 0, 0}},
                                           BackdropCase{scenes::arcade::kEnvironment1, {4, 0, 0}},
                                           BackdropCase{scenes::arcade::kEnvironment2, {0, 0, 0}},
                                           BackdropCase{scenes::arcade::kEnvironment2, {-6, 0, 0}},
                                           BackdropCase{scenes::arcade::kEnvironment2, {4, 0, 0}}),
                         [](const auto& info) {
                             const float x = info.param.anchor.x;
                             return std::string(info.param.piece) + "_at_" +
                                    (x < 0 ? "minus" : "") +
                                    std::to_string(static_cast<int>(std::abs(x)));
                         });

}  // namespace
