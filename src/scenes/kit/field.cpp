#include "scenes/kit/field.hpp"

#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "slingshot/arrow.hpp"

namespace scenes {
namespace {

// Deep, so that the side view shows earth below the horizon, not sky.
constexpr float kGroundDepth = 30.0f;
// Half the width of the horizon ground along x and z; haze hides its edge.
constexpr float kHorizon = 900.0f;
// Where the two pieces of the horizon ground meet, just before the side camera.
constexpr float kGroundSeamZ = kSideCameraZ + 0.5f;

}  // namespace

pw::Ref<pw::SceneObject> BuildGround(pw::World& world, pw::Vector3 centre, pw::Vector2 size,
                                     pw::Color grass) {
    auto ground = Prop(world, "Ground", {}, pw::MeshBuilder::Box({size.x, kGroundDepth, size.y}),
                       grass, {{centre.x, centre.y - kGroundDepth / 2, centre.z}});
    ground->SetTag(Arrow::kTagGround);
    // The stone touches with a small sphere inside its drawn one; the
    // ground's surface for contacts is raised by the difference.
    auto surface = ground->AddComponent<pw::BoxCollider>();
    const float lift = kStoneRadius - kStoneHitRadius;
    surface->SetSize({size.x, kGroundDepth + 2 * lift, size.y});
    return ground;
}

void BuildHorizonGround(pw::World& world, pw::Color grass) {
    const float nearDepth = kHorizon - kGroundSeamZ;
    BuildGround(world, {0, 0, kGroundSeamZ + nearDepth / 2}, {2 * kHorizon, nearDepth}, grass);
    const float farDepth = kGroundSeamZ + kHorizon;
    Prop(world, "GroundBehindCamera", {},
         pw::MeshBuilder::Box({2 * kHorizon, kGroundDepth, farDepth}), grass,
         {{0, -kGroundDepth / 2, kGroundSeamZ - farDepth / 2}});
}

pw::Ref<pw::SceneObject> BoxVolume(pw::World& world, std::string name, const char* tag,
                                   pw::Vector3 centre, pw::Vector3 size, bool trigger,
                                   pw::Ref<pw::SceneObject> parent) {
    auto object = Node(world, std::move(name), parent, {centre});
    object->SetTag(tag);
    auto box = object->AddComponent<pw::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return object;
}

pw::Ref<pw::SceneObject> BuildMainCamera(pw::World& world, float x, float farClip) {
    // The side view's pose: looking along +z at the plane of flight, with
    // +x to the right (the targets on the left).
    auto camera = Node(world, "Main Camera", {}, {{x, 9, kSideCameraZ}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    auto lens = camera->AddComponent<pw::Camera>();
    lens->orthographicSize = 14.0f;
    lens->fieldOfView = 90.0f;
    lens->farClipPlane = farClip;
    return camera;
}

}  // namespace scenes
