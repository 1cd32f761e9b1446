// Where a sprite's corners go: in its object's plane, or turned to the camera.

#include "platform/render/sprite_renderer.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace {

using pw::Vector3;

// Compares a sprite's four world corners with positions worked out by hand, within a small
// tolerance because rotations round. The fixture sets up one scaled sprite away from the origin,
// and each test then turns the object or the camera before asking for corners.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct SpriteRendererTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::Camera> camera = world.CreateObject("eye")->AddComponent<pw::Camera>();
    pw::Ref<pw::SceneObject> object = world.CreateObject("marker");
    pw::Ref<pw::SpriteRenderer> sprite = object->AddComponent<pw::SpriteRenderer>();

    void SetUp() override {
        object->transform().SetPosition({1, 2, 5});
        object->transform().SetLocalScale({1, 2, 1});
        // Size times scale gives 2 by 2 units, so each edge lies 1 unit from the centre at (1, 2,
        // 5).
        sprite->size = {2, 1};
    }
};

TEST_F(SpriteRendererTest, KeepsItsObjectsOrientationAndScale) {
    object->transform().SetEulerAngles({0, 90, 0});  // its right now points along -z
    const auto c = sprite->WorldCorners(camera.get());
    // Left is now +z, which gives z = 5 + 1 and y = 2 - 1.
    ExpectNear(c[0], {1, 1, 6});  // bottom-left
    ExpectNear(c[1], {1, 1, 4});
    ExpectNear(c[2], {1, 3, 4});
    ExpectNear(c[3], {1, 3, 6});  // top-left
}

TEST_F(SpriteRendererTest, FacingTheCameraTurnsWithTheCamera) {
    object->transform().SetEulerAngles({0, 90, 0});  // ignored when facing the camera
    sprite->facesCamera = true;
    camera->transform().SetEulerAngles({30, 40, 0});
    const auto c = sprite->WorldCorners(camera.get());
    const Vector3 right = camera->transform().right(), up = camera->transform().up();
    ExpectNear(c[1] - c[0], right * 2.0f);
    ExpectNear(c[3] - c[0], up * 2.0f);
    // Opposite corners average to the centre, so turning leaves the sprite in place.
    ExpectNear((c[0] + c[2]) * 0.5f, {1, 2, 5});
}

}  // namespace
