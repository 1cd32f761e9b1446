#pragma once
// The shape of a collider: what kind it is and its dimensions in its object's
// local frame. Colliders describe themselves with it; the physics layer builds
// its shapes and the world-space bounds from it.

#include "platform/core/math.hpp"
#include "platform/physics/bounds.hpp"

namespace pw {

// A local axis of an object (capsules and cylinders lie along one).
enum class Axis { X = 0, Y = 1, Z = 2 };

struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Cylinder };

    Kind kind = Kind::Box;
    Vector3 center;         // the shape's centre in the object's local frame
    Vector3 size{1, 1, 1};  // box: full extents along the local axes
    float radius = 0.5f;    // sphere, capsule, cylinder
    float height = 1.0f;    // capsule (caps included), cylinder: along `axis`
    Axis axis = Axis::Y;    // capsule, cylinder

    bool operator==(const ColliderGeometry&) const = default;

    // The same shape with an object's lossy scale applied: lengths grow with
    // the scale along their axis (a radius with the larger of the two across
    // it, a sphere's with the largest), and negative scales count as positive.
    ColliderGeometry Scaled(Vector3 lossyScale) const;

    // The world-space box around this (already scaled) shape when its object
    // sits at `position` with `rotation`.
    Bounds WorldBounds(Vector3 position, Quaternion rotation) const;
};

}  // namespace pw
