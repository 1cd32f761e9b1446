#pragma once
// Scenery as data: a placement puts a copy of a registered template at a
// local position and Euler angles under a group root; what it carries
// (`load`) goes on its mount, the descendant named "Top" at its supporting
// surface (the object itself when it has none). A table of placements is a
// scenery group.

#include <span>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

namespace scenes {

// The child of a support template on which its load stands.
inline constexpr const char* kMountName = "Top";

struct Placement {
    std::string templateName;
    pw::Vector3 position{};
    pw::Vector3 euler{};
    std::vector<Placement> load{};  // placed relative to this one's mount
};

// Copies every placement (and, below it, its load) under `root`. An unknown
// template is reported by the world and skipped.
void PlaceAll(pw::World& world, std::span<const Placement> placements,
              const pw::Ref<pw::SceneObject>& root);

}  // namespace scenes
