// Where a box shows in a camera's view, as viewport fractions from the
// top-left: in both projections, turned by its transform, cut at the near
// plane, or nowhere when it lies behind the camera.

#include "platform/render/viewport_rect.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

using pw::Vector3;

struct ViewportRectTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::Camera> camera = world.CreateObject("eye")->AddComponent<pw::Camera>();

    ViewportRectTest() {
        // A square screen: a 90-degree view spans x/z and y/z from -1 to 1.
        world.Service<pw::Screen>().width = 600;
        world.Service<pw::Screen>().height = 600;
        camera->fieldOfView = 90.0f;
        camera->orthographicSize = 5.0f;
        camera->nearClipPlane = 0.5f;
    }
};

TEST_F(ViewportRectTest, BoxesLandWhereTheProjectionPutsTheirCorners) {
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 min, max;
        std::optional<std::array<float, 4>> rect;  // left, top, right, bottom
    } cases[] = {
        // Orthographic, half height 5: x and y map to 0.5 + v / 10, depth aside.
        {"ortho, right half below the centre", true, {0, -5, 4}, {5, 0, 6}, {{0.5f, 0.5f, 1, 1}}},
        {"ortho, off the left edge", true, {-15, 1, 2}, {-10, 2, 3}, {{-1, 0.3f, -0.5f, 0.4f}}},
        // Perspective: 0.5 + 0.5 x / z; the near face is the wider one.
        {"perspective, up and right", false, {1, 1, 2}, {2, 2, 4}, {{0.625f, 0, 1, 0.375f}}},
        {"perspective, centred far away",
         false,
         {-1, -1, 10},
         {1, 1, 20},
         {{0.45f, 0.45f, 0.55f, 0.55f}}},
        // Cut at the near plane (0.5): the front part alone, x from -1 to 1
        // at depth 0.5, so two view widths to each side.
        {"perspective, through the camera",
         false,
         {-1, -1, -5},
         {1, 1, 3},
         {{-0.5f, -0.5f, 1.5f, 1.5f}}},
        {"perspective, behind", false, {-1, -1, -6}, {1, 1, -2}, std::nullopt},
        {"perspective, between the eye and the near plane",
         false,
         {-1, -1, 0},
         {1, 1, 0.4f},
         std::nullopt},
        {"ortho, behind", true, {-1, -1, -6}, {1, 1, -2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->orthographic = c.orthographic;
        const auto rect = pw::ViewportRectOf(*camera, pw::Mesh::Bounds{c.min, c.max});
        ASSERT_EQ(rect.has_value(), c.rect.has_value());
        if (!rect) continue;
        EXPECT_NEAR(rect->left, (*c.rect)[0], 1e-4f);
        EXPECT_NEAR(rect->top, (*c.rect)[1], 1e-4f);
        EXPECT_NEAR(rect->right, (*c.rect)[2], 1e-4f);
        EXPECT_NEAR(rect->bottom, (*c.rect)[3], 1e-4f);
    }
}

TEST_F(ViewportRectTest, AMeshCountsWithItsObjectsPlaceTurnAndScale) {
    // A unit cube, doubled, turned 90 degrees about y and moved 10 ahead and
    // 3 up: its world box is 2 across, centred at (0, 3, 10).
    auto object = world.CreateObject("cube");
    auto renderer = object->AddComponent<pw::MeshRenderer>();
    renderer->SetMesh(pw::MeshBuilder::Box({1, 1, 1}));
    object->transform().SetPosition({0, 3, 10});
    object->transform().SetEulerAngles({0, 90, 0});
    object->transform().SetLocalScale({2, 2, 2});
    const pw::Mesh::Bounds box = pw::WorldBounds(renderer->mesh()->bounds(), object->transform());
    EXPECT_NEAR(box.min.x, -1, 1e-4f);
    EXPECT_NEAR(box.max.y, 4, 1e-4f);
    EXPECT_NEAR(box.max.z, 11, 1e-4f);

    camera->orthographic = true;
    const auto rect = pw::ViewportRectOf(*camera, *renderer);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->left, 0.4f, 1e-4f);
    EXPECT_NEAR(rect->right, 0.6f, 1e-4f);
    EXPECT_NEAR(rect->top, 0.1f, 1e-4f);     // y 4: 0.5 + 4 / 10 up
    EXPECT_NEAR(rect->bottom, 0.3f, 1e-4f);  // y 2

    renderer->SetMesh(nullptr);
    EXPECT_FALSE(pw::ViewportRectOf(*camera, *renderer));
}

}  // namespace
