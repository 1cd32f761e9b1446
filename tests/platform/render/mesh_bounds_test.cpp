// The box around a tree's meshes: every mesh at and under the root, or only
// the drawn ones, so that a hidden part (a broken object's pieces, a marker
// off in this view) does not move what the box says.

#include "platform/render/mesh_bounds.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

using pw::Vector3;

struct TreeBoundsTest : ::testing::Test {
    pw::World world;
    // A unit cube at (0, 0, 0) on the root, a child cube at (4, 0, 0), a
    // hidden grandchild cube at (4, 6, 0) and a cube at (0, 0, -8) whose
    // renderer is off.
    pw::Ref<pw::SceneObject> root = Cube("root", {}, {0, 0, 0});
    pw::Ref<pw::SceneObject> child = Cube("child", root, {4, 0, 0});
    pw::Ref<pw::SceneObject> hidden = Cube("hidden", child, {4, 6, 0});
    pw::Ref<pw::SceneObject> off = Cube("off", root, {0, 0, -8});

    TreeBoundsTest() {
        hidden->SetActive(false);
        off->GetComponent<pw::MeshRenderer>()->SetEnabled(false);
    }

    pw::Ref<pw::SceneObject> Cube(const char* name, const pw::Ref<pw::SceneObject>& parent,
                                  Vector3 at) {
        auto o = world.CreateObject(name);
        if (parent) o->SetParent(parent, /*keepWorldPose=*/false);
        o->transform().SetPosition(at);
        o->AddComponent<pw::MeshRenderer>()->SetMesh(pw::MeshBuilder::Box({1, 1, 1}));
        return o;
    }
};

void ExpectBox(const std::optional<pw::Mesh::Bounds>& box, Vector3 min, Vector3 max) {
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->min.x, min.x, 1e-4f);
    EXPECT_NEAR(box->min.y, min.y, 1e-4f);
    EXPECT_NEAR(box->min.z, min.z, 1e-4f);
    EXPECT_NEAR(box->max.x, max.x, 1e-4f);
    EXPECT_NEAR(box->max.y, max.y, 1e-4f);
    EXPECT_NEAR(box->max.z, max.z, 1e-4f);
}

TEST_F(TreeBoundsTest, DrawnMeshesLeaveOutHiddenObjectsAndRenderersThatAreOff) {
    ExpectBox(pw::TreeBounds(*root, pw::TreeMeshes::Drawn), {-0.5f, -0.5f, -0.5f},
              {4.5f, 0.5f, 0.5f});
    ExpectBox(pw::TreeBounds(*root, pw::TreeMeshes::All), {-0.5f, -0.5f, -8.5f},
              {4.5f, 6.5f, 0.5f});
    // A subtree counts on its own.
    ExpectBox(pw::TreeBounds(*child, pw::TreeMeshes::All), {3.5f, -0.5f, -0.5f},
              {4.5f, 6.5f, 0.5f});
}

TEST_F(TreeBoundsTest, NoMeshesNoBox) {
    EXPECT_FALSE(pw::TreeBounds(*hidden, pw::TreeMeshes::Drawn));
    EXPECT_FALSE(pw::TreeBounds(*off, pw::TreeMeshes::Drawn));
    auto bare = world.CreateObject("bare");
    bare->AddComponent<pw::MeshRenderer>();  // a renderer without a mesh
    EXPECT_FALSE(pw::TreeBounds(*bare, pw::TreeMeshes::All));
}

}  // namespace
