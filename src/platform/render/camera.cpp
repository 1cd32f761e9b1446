/*
 * Converts points between world, camera, viewport and pixel space, casts rays from the screen,
 * tests spheres against the view volume and builds the drawing matrices. The viewport conversions
 * and the sphere test share one measure of the view's half size, and the pixel versions go through
 * the viewport ones. Enabled cameras are listed in the world's RenderRegistry, where the main
 * camera is looked up. Nothing is cached here, so a changed field counts from the next call.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_registry.hpp"

namespace pw {
namespace {

// Keeps a projection finite for points in the camera's own plane.
constexpr float kMinDepth = 1e-6f;

float SafeDepth(float z) {
    // The sign survives, so a point just behind the camera stays behind: -1e-9 becomes -1e-6,
    // while exact zero becomes +1e-6.
    if (std::abs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

}  // namespace

Ref<Camera> Camera::main(const World& world) {
    const RenderRegistry* registry = world.FindService<RenderRegistry>();
    if (!registry || registry->cameras().empty()) return {};
    for (Camera* camera : registry->cameras()) {
        if (camera->gameObject().CompareTag(kMainCameraTag)) return camera->self<Camera>();
    }
    return registry->cameras().front()->self<Camera>();
}

void Camera::OnEnable() {
    world().Service<RenderRegistry>().Add(this);
}

void Camera::OnDisable() {
    world().Service<RenderRegistry>().Remove(this);
}

float Camera::aspect() const {
    return world().Service<Screen>().aspect();
}

Vector2 Camera::halfExtent() const {
    const float up =
        orthographic ? orthographicSize : std::tan(fieldOfView * mathf::kDegToRad * 0.5f);
    // At 60 degrees and aspect 2, up is tan(30°) = 0.577 and across 1.155.
    return {up * aspect(), up};
}

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
    const Transform& t = transform();
    // The object's scale is left out, so depths stay in world units.
    return Quaternion::Inverse(t.rotation()) * (world - t.position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 p = WorldToCameraPoint(world);
    const Vector2 half = halfExtent();
    const float scale = orthographic ? 1.0f : SafeDepth(p.z);
    // With half.x 1, a point at x 2, depth 4 lands at 0.75. At depth -4 it lands mirrored at 0.25,
    // so callers must check z before using x and y.
    return {0.5f + 0.5f * p.x / (half.x * scale), 0.5f + 0.5f * p.y / (half.y * scale), p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 half = halfExtent();
    const float scale = orthographic ? 1.0f : viewport.z;
    const Vector3 local{(2.0f * viewport.x - 1.0f) * half.x * scale,
                        (2.0f * viewport.y - 1.0f) * half.y * scale, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector2 half = halfExtent();
    const float sx = 2.0f * viewport.x - 1.0f, sy = 2.0f * viewport.y - 1.0f;
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    if (orthographic) {
        const Vector3 local{sx * half.x, sy * half.y, nearClipPlane};
        return {t.position() + rotation * local, rotation * Vector3::forward()};
    }
    // Depth is exactly 1 here, so multiplying by nearClipPlane lands on the near plane.
    // Normalizing first would start off-centre rays short of it.
    const Vector3 throughUnitDepth{sx * half.x, sy * half.y, 1.0f};
    return {t.position() + rotation * (throughUnitDepth * nearClipPlane),
            (rotation * throughUnitDepth).normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Screen& screen = this->world().Service<Screen>();
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(screen.width), v.y * static_cast<float>(screen.height), v.z};
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    const Screen& screen = world().Service<Screen>();
    // The floor of 1 avoids dividing by zero when the screen has no size.
    return ViewportPointToRay(Vector3{pixels.x / static_cast<float>(std::max(screen.width, 1)),
                                      pixels.y / static_cast<float>(std::max(screen.height, 1)),
                                      0.0f});
}

bool Camera::SphereInView(Vector3 centre, float radius) const {
    const Vector3 p = WorldToCameraPoint(centre);
    if (p.z + radius < nearClipPlane || p.z - radius > farClipPlane) return false;
    const Vector2 half = halfExtent();
    if (orthographic) {
        return std::abs(p.x) <= half.x + radius && std::abs(p.y) <= half.y + radius;
    }
    // Each side plane through the eye, as a unit normal pointing out of the
    // view: the sphere is out when its centre lies more than `radius` beyond.
    auto outside = [&](float across, float tangent) {
        // With tangent 1, a centre at x 3, depth 1 lies 2 / 1.414 = 1.41 beyond the plane: radius
        // 1 is out, radius 2 is not. Near the volume's edges a sphere slightly outside can still
        // pass.
        return (across - tangent * p.z) / std::sqrt(1.0f + tangent * tangent) > radius;
    };
    return !outside(p.x, half.x) && !outside(-p.x, half.x) && !outside(p.y, half.y) &&
           !outside(-p.y, half.y);
}

Matrix4x4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The flip comes after the move into camera space, so a point 5 units ahead gets z -5.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::InverseRigid(t.position() + shakeOffset, t.rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vector2 half = halfExtent();
        return Matrix4x4::Orthographic(-half.x, half.x, -half.y, half.y, nearClipPlane,
                                       farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace pw
