#pragma once
// An axis-aligned box in world space: what a collider's `bounds()` returns.

#include "platform/core/math.hpp"

namespace pw {

struct Bounds {
    Vector3 center;
    Vector3 size;  // full extents along x, y and z

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // True when `point` lies inside or on the box.
    bool Contains(Vector3 point) const {
        const Vector3 lo = min(), hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }
};

}  // namespace pw
