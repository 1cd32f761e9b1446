/*
 * Compares the distance from the main camera to this object with `radius`, and switches the mesh
 * and line renderers of each part and its descendants off or on when the answer changes.
 */
#include "scenes/kit/camera_clearance.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace scenes {
namespace {

template <class R>
void EnableAll(pw::SceneObject& root, bool enabled) {
    for (const auto& r : root.GetComponents<R>())
        r->SetEnabled(enabled);
    for (pw::SceneObject* child : root.childObjects())
        EnableAll<R>(*child, enabled);
}

}  // namespace

void CameraClearance::OnAfterFrame() {
    pw::Camera* camera = pw::Camera::main(world()).get();
    if (!camera) return;
    const pw::SceneObject& eye = camera->gameObject();
    // Seated on the rig (aiming in first person) the camera is meant to see it.
    const bool seated = eye.IsDescendantOf(gameObject());
    const float distance = (eye.transform().position() - transform().position()).magnitude();
    const bool hide = !seated && distance < radius;
    // Acting only on a change keeps the walk over the parts' trees out of ordinary frames.
    if (hide != hidden_) Show(!hide);
}

void CameraClearance::Show(bool visible) {
    hidden_ = !visible;
    for (const auto& part : parts) {
        // A part whose reference is empty is skipped; the rest still switch.
        if (pw::SceneObject* p = part.get()) {
            EnableAll<pw::MeshRenderer>(*p, visible);
            EnableAll<pw::LineRenderer>(*p, visible);
        }
    }
}

}  // namespace scenes
