/*
 * Stores a line's points and widens them into a camera-facing strip. BuildStrip reads each point
 * through WorldPosition, combines the directions of the segments on either side and sets two edge
 * points across the line of sight. Enabling the component adds it to the world's RenderRegistry,
 * and disabling removes it.
 */
#include "platform/render/line_renderer.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_registry.hpp"

namespace pw {
namespace {

// A sharp bend's joint would grow without limit; past this it is cut.
constexpr float kMaxMitre = 2.0f;

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::BuildStrip(const Camera& camera, std::vector<Vector3>& out) const {
    const int n = positionCount();
    if (n < 2) return;
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    const Vector3 eyeForward = eye.forward();
    const float half = width * 0.5f;
    Vector3 previous = WorldPosition(0);
    Vector3 current = previous;
    for (int i = 0; i < n; ++i) {
        // The last point stands in for its own missing neighbour, which makes that direction zero
        // and leaves the end without a mitre.
        const Vector3 next = i + 1 < n ? WorldPosition(i + 1) : current;
        const Vector3 in = (current - previous).normalized();
        const Vector3 ahead = (next - current).normalized();
        Vector3 tangent = (in + ahead).normalized();
        // An exact reversal cancels the sum, so the incoming direction is used.
        if (tangent == Vector3{}) tangent = in == Vector3{} ? ahead : in;
        const Vector3 view = camera.orthographic ? eyeForward : (current - eyePosition);
        Vector3 side = Vector3::Cross(view, tangent).normalized();
        // Looking straight along the line gives no cross product, so the camera's up supplies a
        // side.
        if (side == Vector3{}) side = Vector3::Cross(eye.up(), tangent).normalized();
        // At a joint the edges meet at the mitre, which lies further out than
        // half the width by 1 / cos of half the bend.
        float reach = half;
        if (in != Vector3{} && ahead != Vector3{}) {
            // The dot product is the cosine of half the bend. A 90 degree bend gives 0.707 and a
            // reach of 1.41 * half; from 120 degrees on, the floor of 0.5 holds it at 2 * half.
            reach = half / std::max(Vector3::Dot(tangent, ahead), 1.0f / kMaxMitre);
        }
        out.push_back(current - side * reach);
        out.push_back(current + side * reach);
        previous = current;
        current = next;
    }
}

void LineRenderer::OnEnable() {
    world().Service<RenderRegistry>().Add(this);
}

void LineRenderer::OnDisable() {
    world().Service<RenderRegistry>().Remove(this);
}

}  // namespace pw
