#pragma once
// A half-line in world space: where a tap points into the scene.

#include "platform/core/math.hpp"

namespace pw {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace pw
