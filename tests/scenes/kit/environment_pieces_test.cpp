// The two backdrops at each of the Arcade's three anchors: everything taller
// than a tuft of grass stands behind the field, behind the targets or
// behind the side camera, never on the field nor between the side camera
// and it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/world.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/scenery_bounds.hpp"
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

void PrintTo(const BackdropCase& c, std::ostream* os) {
    *os << c.piece << " at " << c.anchor.x << "," << c.anchor.y << "," << c.anchor.z;
}

class EnvironmentPieceTest : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(EnvironmentPieceTest, KeepsTheFieldAndTheSideCamerasViewClear) {
    pwtest::LogCapture log;
    pw::World world;
    scenes::arcade::RegisterArcadeScenery(world);
    auto piece = world.Instantiate(GetParam().piece, GetParam().anchor, pw::Quaternion::identity());
    ASSERT_TRUE(piece);
    EXPECT_EQ(log.errors(), 0);
    // Triangle by triangle: a backdrop is baked into a few meshes that
    // each reach across all of it.
    int tall = 0;
    scenetest::ForEachBelow(*piece, [&](const pw::SceneObject& o) {
        auto renderer = o.GetComponent<pw::MeshRenderer>();
        if (!renderer || !renderer->mesh()) return;
        const auto& v = renderer->mesh()->vertices();
        const auto& index = renderer->mesh()->indices();
        for (std::size_t t = 0; t + 2 < index.size(); t += 3) {
            scenetest::Box b;
            for (std::size_t k = 0; k < 3; ++k)
                b.Add(o.transform().TransformPoint(v[index[t + k]].position));
            if (b.max.y <= kGrassHeight) continue;
            ++tall;
            const bool backdrop =
                b.min.z >= kBehindFieldZ || b.max.x <= kBehindTargetsX || b.max.z <= kBehindCameraZ;
            if (!backdrop) {
                ADD_FAILURE() << "a face of " << o.name() << " spans x " << b.min.x << ".."
                              << b.max.x << ", z " << b.min.z << ".." << b.max.z << ", up to y "
                              << b.max.y;
                return;
            }
        }
    });
    EXPECT_GT(tall, 1000) << "a bare backdrop";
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
