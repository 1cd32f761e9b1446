#pragma once
// A round target board of ten scoring rings on a wooden backing: the board
// of the range and of the Arcade's first level, and the smaller boards that
// scenery groups carry. The board faces +x (towards the sling) once turned
// by (0, -90, 0), which `BuildRingBoard` does for a pose with no rotation.
//
// Rings are coplanar trigger discs on the scoring layer, named by their
// score and made from the centre out: a stone crossing several at once
// touches them in that order, so the innermost disc that contains it scores.
// Each board carries a flat marker for the side view (side_view_marker.hpp).

#include <string>

#include "platform/core/world.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {

// Ring k (1..10) is the band of radii (width × (10 − k), width × (11 − k)].
inline constexpr float kDefaultRingWidth = 0.3f;

struct RingBoard {
    pw::Ref<pw::SceneObject> board;  // the rings' parent, facing +x
    float radius = 0.0f;             // outer radius of ring 1
};

// Builds the board under `parent` at `position` (local), facing +x, with
// `euler` added after the turn towards the sling.
RingBoard BuildRingBoard(pw::World& world, std::string name, pw::Ref<pw::SceneObject> parent,
                         pw::Vector3 position, float ringWidth = kDefaultRingWidth);

// A grey pole tagged "pole" from the ground up to `height`, at `base`
// (local to `parent`).
pw::Ref<pw::SceneObject> BuildPole(pw::World& world, std::string name,
                                   pw::Ref<pw::SceneObject> parent, pw::Vector3 base, float height,
                                   float radius = 0.15f);

}  // namespace scenes
