#pragma once
// Where to drag the pointer in the side view so that a stone leaving from a
// given point passes through a chosen point of its plane of flight. The
// pull itself moves the stone (drawn back, the rig turned), so a caller
// aims again from where the stone now is until the aim settles.

#include <cmath>

#include "platform/core/math.hpp"
#include "platform/core/time.hpp"

namespace pwtest {

inline constexpr float kFullPull = 45.0f;

struct SideViewAim {
    float x = 0, y = 0;  // the point to pass through
    float vx = 0;        // horizontal launch speed (towards -x); 0 for a full pull
    float vy = 0;        // the vertical speed of the last estimate

    // The pointer (viewport fractions) for a stone now at `from`, pressed at
    // the middle of the screen, with gravity `g`, a stone of `mass` kg and
    // the default sensitivity (2.5: 250 per screen width, 150 per height).
    pw::Vector2 Pointer(pw::Vector3 from, float g, float mass) {
        const float dt = pw::Time::kFixedDeltaTime;
        const float speedX = vx == 0.0f ? -std::sqrt(kFullPull * kFullPull - vy * vy) : vx;
        const float t = (x - from.x) / speedX;
        // The physics steps semi-implicitly (velocity first), which drops
        // the path by a further g·dt·t/2 below the parabola.
        vy = (y - from.y + 0.5f * g * t * t + 0.5f * g * dt * t) / t;
        const pw::Vector2 impulse = pw::Vector2{speedX, vy} * mass;
        return {0.5f - impulse.x / 250.0f, 0.5f - impulse.y / 150.0f};
    }
};

}  // namespace pwtest
