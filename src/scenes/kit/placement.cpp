/*
 * Works through a table of placements depth first, finishing each copy and its load before the
 * next.
 */
#include "scenes/kit/placement.hpp"

namespace scenes {

void PlaceAll(pw::World& world, std::span<const Placement> placements,
              const pw::Ref<pw::SceneObject>& root) {
    for (const Placement& p : placements) {
        pw::Ref<pw::SceneObject> made = world.Instantiate(p.templateName);
        pw::SceneObject* object = made.get();
        if (!object) continue;
        // The new parent must not preserve the world pose, since the position and angles that
        // follow are local to `root`.
        object->SetParent(root, /*keepWorldPose=*/false);
        object->transform().SetLocalPosition(p.position);
        object->transform().SetLocalEulerAngles(p.euler);
        if (p.load.empty()) continue;
        pw::Ref<pw::SceneObject> mount = object->FindDescendant(kMountName);
        PlaceAll(world, p.load, mount ? mount : made);
    }
}

}  // namespace scenes
