#include "slingshot/follow_clearance.hpp"

#include <algorithm>

#include "platform/physics/physics_world.hpp"

pw::Vector3 ClearFollowPoint(pw::PhysicsWorld& physics, pw::Vector3 from, pw::Vector3 wanted,
                             float margin) {
    const pw::Vector3 way = wanted - from;
    const float length = way.magnitude();
    if (length <= 0.0f) return wanted;
    const pw::Vector3 direction = way / length;
    // Cast a little past the point, so a surface just beyond it still leaves
    // the margin free.
    const auto hit =
        physics.Raycast(from, direction, length + margin, pw::PhysicsWorld::kAllLayers, false);
    if (!hit) return wanted;
    return from + direction * std::max(0.0f, hit->distance - margin);
}
