// The strip a line becomes: its width, its mitred bend, local points.

#include "platform/render/line_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace {

using pw::Vector3;

// Distance from p to the infinite line through a and b.
float DistanceToLine(Vector3 p, Vector3 a, Vector3 b) {
    // Takes away the part of off that runs along the line and measures what is left. For p (0, 1,
    // 0) and a line from (-1, 0, 0) to (1, 0, 0), off is (1, 1, 0), its part along the line is 1,
    // and (0, 1, 0) remains: distance 1. a and b must differ, or there is no direction.
    const Vector3 d = (b - a).normalized();
    const Vector3 off = p - a;
    return (off - d * Vector3::Dot(off, d)).magnitude();
}

// Members are initialised in the order they are declared, so world has to stay first: the camera,
// object and line are all created from it.
struct LineRendererTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::Camera> camera = world.CreateObject("eye")->AddComponent<pw::Camera>();
    pw::Ref<pw::SceneObject> object = world.CreateObject("band");
    pw::Ref<pw::LineRenderer> line = object->AddComponent<pw::LineRenderer>();
    std::vector<Vector3> strip;

    void SetUp() override {
        // Looking along +z from here, the camera sees the z 0 plane head on, so a strip that faces
        // it spreads in x and y only.
        camera->transform().SetPosition({0, 0, -10});
        line->width = 0.2f;
    }
};

TEST_F(LineRendererTest, StraightLineIsItsWidthAcrossFacingTheCamera) {
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->BuildStrip(*camera, strip);
    // Each point gives two vertices, one on either side of the line.
    ASSERT_EQ(strip.size(), 4u);
    // Steps by pairs: vertices 0 and 1 belong to the first point, 2 and 3 to the second.
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_NEAR((strip[i + 1] - strip[i]).magnitude(), 0.2f, 1e-5f);
        EXPECT_NEAR(strip[i].z, 0.0f, 1e-5f) << "across the view, not along it";
    }
}

TEST_F(LineRendererTest, BendKeepsTheWidthOnBothSegments) {
    // The sling: fork, pouch pulled back and down, other fork.
    line->SetPositions({{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}});
    line->BuildStrip(*camera, strip);
    ASSERT_EQ(strip.size(), 6u);
    for (int side = 0; side < 2; ++side) {
        // Vertices 2 and 3 are the pair at the middle point, where the two segments meet.
        const Vector3 joint = strip[2 + side];
        // Half the width from both lines at once is possible only on the mitre. The bend is a
        // right angle, so the joint sits 0.1 * 1.414, about 0.14, from the middle point itself.
        EXPECT_NEAR(DistanceToLine(joint, {-1, 1, 0}, {0, 0, 0}), 0.1f, 1e-4f);
        EXPECT_NEAR(DistanceToLine(joint, {0, 0, 0}, {1, 1, 0}), 0.1f, 1e-4f);
    }
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndBadIndicesAreHarmless) {
    line->useWorldSpace = false;
    object->transform().SetPosition({0, 5, 0});
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    // Index 7 is past the two points: the write is dropped rather than growing the line, and
    // reading it back gives a zero vector.
    line->SetPosition(7, {9, 9, 9});
    // The local point (1, 0, 0) moved by the object's (0, 5, 0).
    EXPECT_EQ(line->WorldPosition(1), (Vector3{1, 5, 0}));
    EXPECT_EQ(line->GetPosition(7), Vector3{});
    line->SetPositionCount(1);
    line->BuildStrip(*camera, strip);
    EXPECT_TRUE(strip.empty()) << "one point makes no strip";
}

}  // namespace
