#pragma once
// Procedural meshes: the shapes the scenes are built from. Every solid is
// centred on the origin (the middle of its bounding box) with its axis
// along y; every triangle has its own face normal, for the flat look, and
// is wound clockwise seen from outside (see mesh.hpp). Round shapes take
// the number of segments around their axis (at least 3).

#include <memory>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace pw {

class MeshBuilder {
  public:
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 256;

    // A box of the given edge lengths.
    static std::shared_ptr<const Mesh> Box(Vector3 size);
    // A latitude-longitude sphere: `segments` around, half as many (at
    // least 2) from pole to pole.
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments);
    // A closed cylinder from y = -height / 2 to +height / 2.
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments);
    // A closed cone: the base circle at y = -height / 2, the tip at +height / 2.
    static std::shared_ptr<const Mesh> Cone(float radius, float height, int segments);
    // A flat disc in the xy plane, its front facing -z (towards a camera
    // looking along +z, as the player looks at the targets). Single-sided:
    // use a double-sided material to see it from behind.
    static std::shared_ptr<const Mesh> Disc(float radius, int segments);
    // A flat annulus between the two radii, in the xy plane, facing -z like Disc.
    static std::shared_ptr<const Mesh> Ring(float innerRadius, float outerRadius, int segments);
    // A flat rectangle in the xz plane (width along x, depth along z) facing +y.
    static std::shared_ptr<const Mesh> Plane(float width, float depth);
    // A cylinder with hemispherical ends; `height` is the whole length, tip
    // to tip (at least 2 * radius).
    static std::shared_ptr<const Mesh> Capsule(float radius, float height, int segments);

    // The same surface with every triangle on its own three vertices, each
    // carrying the triangle's face normal: flat shading for hand-made meshes.
    static std::shared_ptr<const Mesh> Flatten(const Mesh& mesh);
};

}  // namespace pw
