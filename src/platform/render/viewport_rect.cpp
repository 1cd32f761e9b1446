/*
 * Finds the rectangle a box covers in a camera's view by working on its eight corners. A mesh box
 * is first wrapped in an axis-aligned world box, which is then cut at the near plane; the points
 * that remain are projected and their extremes taken. Because one box is wrapped in another, the
 * result can be larger than the mesh's own outline.
 */
#include "platform/render/viewport_rect.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace pw {
namespace {

// Corner i of a box: bit 0 picks max x, bit 1 max y, bit 2 max z.
std::array<Vector3, 8> Corners(const Mesh::Bounds& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z};
    }
    return corners;
}

}  // namespace

// Both ends start at one transformed corner, so no sentinel values are needed. The eight corners
// are all tried because a rotation can make any of them the extreme.
Mesh::Bounds WorldBounds(const Mesh::Bounds& local, const Transform& transform) {
    Mesh::Bounds world{transform.TransformPoint(local.min), transform.TransformPoint(local.min)};
    for (const Vector3& corner : Corners(local)) {
        const Vector3 p = transform.TransformPoint(corner);
        world.min = {std::min(world.min.x, p.x), std::min(world.min.y, p.y),
                     std::min(world.min.z, p.z)};
        world.max = {std::max(world.max.x, p.x), std::max(world.max.y, p.y),
                     std::max(world.max.z, p.z)};
    }
    return world;
}

std::optional<ViewportRect> ViewportRectOf(const Camera& camera, const Mesh::Bounds& world) {
    const std::array<Vector3, 8> corners = Corners(world);
    const float near = camera.nearClipPlane;
    std::array<float, 8> depth;
    for (int i = 0; i < 8; ++i)
        depth[i] = camera.WorldToCameraPoint(corners[i]).z;
    // The corners in front of the near plane, and where the box's edges
    // cross it.
    std::vector<Vector3> seen;
    for (int i = 0; i < 8; ++i) {
        if (depth[i] >= near) seen.push_back(corners[i]);
        for (int bit : {1, 2, 4}) {
            // Setting a clear bit leads to the neighbour along one axis; j == i means it was set
            // already, so each of the 12 edges is tried once. Ends on different sides of the plane
            // differ in depth, so the division below is never by zero: near 0.5 with depths -0.5
            // and 1.5 gives t = 0.5.
            const int j = i | bit;
            if (j == i || (depth[i] >= near) == (depth[j] >= near)) continue;
            const float t = (near - depth[i]) / (depth[j] - depth[i]);
            seen.push_back(corners[i] + (corners[j] - corners[i]) * t);
        }
    }
    if (seen.empty()) return std::nullopt;
    ViewportRect rect{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector3& p : seen) {
        const Vector3 v = camera.WorldToViewportPoint(p);
        rect.left = std::min(rect.left, v.x);
        rect.right = std::max(rect.right, v.x);
        // Viewport y grows upwards, the rectangle's downwards: v.y 0.9 becomes 0.1 from the top.
        rect.top = std::min(rect.top, 1.0f - v.y);
        rect.bottom = std::max(rect.bottom, 1.0f - v.y);
    }
    return rect;
}

std::optional<ViewportRect> ViewportRectOf(const Camera& camera, const MeshRenderer& renderer) {
    if (!renderer.mesh()) return std::nullopt;
    return ViewportRectOf(camera, WorldBounds(renderer.mesh()->bounds(), renderer.transform()));
}

}  // namespace pw
