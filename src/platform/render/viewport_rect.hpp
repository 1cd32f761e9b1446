#pragma once
// Where a mesh shows in a camera's view: its world bounds (the axis-aligned
// box around its transformed mesh box) projected by the camera, as fractions
// of the viewport with the origin at the top-left, so that it reads like an
// interface rectangle: [left, top, right, bottom], left < right, top <
// bottom. The part of the box behind the camera's near plane is cut off
// first; a box wholly behind it has no rectangle. Values outside 0..1 are
// kept: they say how far off the view the mesh lies.

#include <optional>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace pw {

class Camera;
class MeshRenderer;
class Transform;

struct ViewportRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// The world box of `local` (a mesh box) placed by `transform`.
Mesh::Bounds WorldBounds(const Mesh::Bounds& local, const Transform& transform);

std::optional<ViewportRect> ViewportRectOf(const Camera& camera, const Mesh::Bounds& world);
// The renderer's mesh, where its object stands; none without a mesh.
std::optional<ViewportRect> ViewportRectOf(const Camera& camera, const MeshRenderer& renderer);

}  // namespace pw
