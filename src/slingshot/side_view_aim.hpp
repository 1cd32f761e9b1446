#pragma once
// Where to drag the pointer in the side view so that a stone leaving from a
// given point passes through a chosen point of its plane of flight: the
// inverse of the slingshot's side-view pull. The pull itself moves the
// stone (drawn back, the rig turned), so a caller aims again from where the
// stone now is until the aim settles.

#include <cmath>

#include "platform/core/math.hpp"
#include "platform/core/time.hpp"

struct SideViewAim {
    static constexpr float kFullPull = 45.0f;
    // The slingshot's pull per viewport unit and sensitivity point, across and up.
    static constexpr float kPullAcross = 100.0f;
    static constexpr float kPullUp = 60.0f;

    float x = 0, y = 0;  // the point to pass through
    float vx = 0;        // horizontal launch speed (towards -x); 0 for a full pull
    float vy = 0;        // the vertical speed of the last estimate

    // The pointer (viewport fractions) for a stone now at `from`, pressed at
    // `press`, with gravity `g`, a stone of `mass` kg and the drag
    // `sensitivity`.
    pw::Vector2 Pointer(pw::Vector3 from, float g, float mass, float sensitivity = 2.5f,
                        pw::Vector2 press = {0.5f, 0.5f}) {
        const float dt = pw::Time::kFixedDeltaTime;
        const float speedX = vx == 0.0f ? -std::sqrt(kFullPull * kFullPull - vy * vy) : vx;
        const float t = (x - from.x) / speedX;
        // The physics steps semi-implicitly (velocity first), which drops
        // the path by a further g·dt·t/2 below the parabola.
        vy = (y - from.y + 0.5f * g * t * t + 0.5f * g * dt * t) / t;
        const pw::Vector2 impulse = pw::Vector2{speedX, vy} * mass;
        return {press.x - impulse.x / (kPullAcross * sensitivity),
                press.y - impulse.y / (kPullUp * sensitivity)};
    }
};
