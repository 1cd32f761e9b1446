/*
 * Computes a sprite's world corners from its transform, borrowing the camera's rotation when it
 * faces the camera, and lists the sprite in the RenderRegistry while it is enabled.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_registry.hpp"

namespace pw {

std::array<Vector3, 4> SpriteRenderer::WorldCorners(const Camera* camera) const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Quaternion facing = facesCamera && camera ? camera->transform().rotation() : t.rotation();
    // Half extents, as the corners lie either side of the centre: width 2 at scale 3 reaches 3
    // units each way.
    const Vector3 right = facing * Vector3::right() * (size.x * scale.x * 0.5f);
    const Vector3 up = facing * Vector3::up() * (size.y * scale.y * 0.5f);
    const Vector3 c = t.position();
    return {c - right - up, c + right - up, c + right + up, c - right + up};
}

void SpriteRenderer::OnEnable() {
    world().Service<RenderRegistry>().Add(this);
}

void SpriteRenderer::OnDisable() {
    world().Service<RenderRegistry>().Remove(this);
}

}  // namespace pw
