/*
 * Works out a collider's world box in two steps: Scaled applies the object's scale to the local
 * shape, then WorldBounds rotates and places the result. WorldBounds takes radius, height and size
 * as non-negative, which Scaled ensures by using absolute values.
 */
#include "platform/physics/collider_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

float Component(Vector3 v, Axis axis) {
    switch (axis) {
        case Axis::X:
            return v.x;
        case Axis::Y:
            return v.y;
        case Axis::Z:
            return v.z;
    }
    // Reached only when axis matches no case; all three axis helpers then fall back to Y.
    return v.y;
}

Vector3 UnitAxis(Axis axis) {
    switch (axis) {
        case Axis::X:
            return Vector3::right();
        case Axis::Y:
            return Vector3::up();
        case Axis::Z:
            return Vector3::forward();
    }
    return Vector3::up();
}

// The larger of the two scale factors across `axis`.
float AcrossScale(Vector3 s, Axis axis) {
    switch (axis) {
        case Axis::X:
            return std::max(s.y, s.z);
        case Axis::Y:
            return std::max(s.x, s.z);
        case Axis::Z:
            return std::max(s.x, s.y);
    }
    return std::max(s.x, s.z);
}

Vector3 Abs(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

ColliderGeometry ColliderGeometry::Scaled(Vector3 lossyScale) const {
    const Vector3 s = Abs(lossyScale);
    ColliderGeometry out = *this;
    // The centre takes the signed scale, so mirroring moves it across: x = 1 under scale -2 lands
    // at -2, while lengths use 2.
    out.center = Vector3::Scale(center, lossyScale);
    out.size = Vector3::Scale(Abs(size), s);
    switch (kind) {
        case Kind::Box:
            break;
        case Kind::Sphere:
            out.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
            break;
        case Kind::Capsule:
        case Kind::Cylinder:
            // Round shapes stay round under uneven scale by taking the larger factor across the
            // axis. Along Y with scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
            out.radius = std::abs(radius) * AcrossScale(s, axis);
            out.height = std::abs(height) * Component(s, axis);
            break;
    }
    return out;
}

Bounds ColliderGeometry::WorldBounds(Vector3 position, Quaternion rotation) const {
    // The centre is an offset in the object's frame, so it turns with the object before the
    // position is added.
    const Vector3 worldCenter = position + rotation * center;
    Vector3 extents;
    switch (kind) {
        case Kind::Box: {
            // The box's half extents along each world axis: |R| times the local ones.
            const Vector3 h = size * 0.5f;
            // Absolute values keep the contributions from cancelling. A cube of size 2 turned 45
            // degrees about Z gets about 0.707 + 0.707 = 1.414 along X and Y, and 1 along Z.
            const Vector3 ax = Abs(rotation * Vector3{h.x, 0, 0});
            const Vector3 ay = Abs(rotation * Vector3{0, h.y, 0});
            const Vector3 az = Abs(rotation * Vector3{0, 0, h.z});
            extents = ax + ay + az;
            break;
        }
        case Kind::Sphere:
            extents = {radius, radius, radius};
            break;
        case Kind::Capsule: {
            // A segment swept by a sphere: the segment's extents plus the radius.
            const float halfSegment = std::max(0.0f, height * 0.5f - radius);
            // Upright with height 2 and radius 0.5, the half segment is 0.5 and the extents are
            // (0.5, 1, 0.5). With height 0.6 it clamps to 0, leaving a sphere's box.
            const Vector3 d = Abs(rotation * UnitAxis(axis)) * halfSegment;
            extents = d + Vector3{radius, radius, radius};
            break;
        }
        case Kind::Cylinder: {
            // Two discs: along each world axis, the axis' share of the half
            // height plus the disc's reach across it.
            const Vector3 d = rotation * UnitAxis(axis);
            const float half = height * 0.5f;
            // c is the axis direction's component along one world axis. For c = 0.6, height 2 and
            // radius 0.5 the reach is 0.6 + 0.5 × 0.8 = 1. Rounding can push c * c just above 1,
            // and without the clamp the square root would give NaN.
            auto reach = [&](float c) {
                return std::abs(c) * half + radius * std::sqrt(std::max(0.0f, 1.0f - c * c));
            };
            extents = {reach(d.x), reach(d.y), reach(d.z)};
            break;
        }
    }
    return Bounds{worldCenter, extents * 2.0f};
}

}  // namespace pw
