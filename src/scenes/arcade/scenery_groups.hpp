#pragma once
// The eighteen scenery groups as data: each a root pose and a table of
// placements. The objects stand in the plane of the side view's flights
// (the root's z) on supports spread along x, at heights that keep each one
// in sight of the sling; decorations stand behind that plane.

#include <span>
#include <vector>

#include "platform/core/math.hpp"
#include "scenes/kit/placement.hpp"

namespace scenes::arcade {

// The groups are built this much larger than their props' own sizes, so
// that bottles and boards read at the sling's distance (40 to 80 m) in
// both views. Uniform, so colliders and meshes scale alike.
inline constexpr float kSceneryScale = 1.8f;

struct SceneryGroup {
    pw::Vector3 position;  // the group root's world position (no rotation)
    std::vector<Placement> placements;
};

std::span<const SceneryGroup> SceneryGroups();

}  // namespace scenes::arcade
