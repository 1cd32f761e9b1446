/*
 * Carries a fresh pointer press through camera ray and physics raycast to DispatchTap. Each step
 * that has nothing to work with returns an empty Ref, so no tap is sent.
 */
#include "app/tap_router.hpp"

#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"

namespace app {

pw::Ref<pw::SceneObject> RouteTap(pw::World& world) {
    pw::Input& input = world.input();
    if (!input.PointerWentDown() || input.PointerOverInterface()) return {};
    pw::Camera* camera = pw::Camera::main(world).get();
    pw::PhysicsWorld* physics = world.FindService<pw::PhysicsWorld>();
    if (!camera || !physics) return {};
    const pw::ViewportPoint p = input.PointerPosition();
    const pw::Ray ray = camera->ViewportPointToRay(pw::Vector2{p.x, p.y});
    // The far clip plane limits the ray, so colliders beyond it cannot be tapped.
    const auto hit = physics->Raycast(ray.origin, ray.direction, camera->farClipPlane);
    if (!hit) return {};
    pw::SceneObject* object = hit->object.get();
    if (!object) return {};
    world.DispatchTap(*object);
    return hit->object;
}

}  // namespace app
