#pragma once
// Where a following camera may stand: on the way from the thing it follows
// to the point it would like to be at, short of the first solid collider in
// between. A camera that ended inside a table leg or a pole would show the
// inside of the prop instead of the stone; stopping `margin` before the
// surface (more than the camera's near plane) keeps the surface out of the
// picture too. Triggers (scoring rings, miss volumes, the stone's own) do
// not count: they are not drawn as solids.

#include "platform/core/math.hpp"

namespace pw {
class PhysicsWorld;
}

inline constexpr float kFollowMargin = 0.4f;

pw::Vector3 ClearFollowPoint(pw::PhysicsWorld& physics, pw::Vector3 from, pw::Vector3 wanted,
                             float margin = kFollowMargin);
