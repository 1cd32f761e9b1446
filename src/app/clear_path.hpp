#pragma once
// Whether a throw's path is clear: the stone's arc in its plane of flight
// (towards -x) against the boxes of what stands on the field, as a player
// judges whether a shelf or a post is in the way before choosing a flatter
// or a steeper throw.

#include <span>

#include "platform/core/math.hpp"
#include "platform/physics/bounds.hpp"

namespace app {

struct Arc {
    pw::Vector3 from;  // where the stone leaves
    float vx = 0.0f;   // horizontal speed, towards -x (negative)
    float vy = 0.0f;   // vertical launch speed
    float g = 9.81f;

    // The arc's height where it passes `x`, stepped as the physics steps
    // (velocity first, which drops it g·dt·t/2 below the parabola).
    float HeightAt(float x) const;
};

// True when the arc from its start to `untilX` meets none of `boxes`, each
// grown by `margin` (the stone's radius); boxes out of the arc's plane, or
// beyond either end, are not in the way.
bool PathIsClear(const Arc& arc, float untilX, std::span<const pw::Bounds> boxes, float margin);

}  // namespace app
