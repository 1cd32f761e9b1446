#pragma once
// The slingshot of a game scene: the rig (fork, two hinged band posts, the
// pouch), the band, the aim markers, the stone and trajectory-dot templates,
// and the `Shooter` that drives them.

#include <array>

#include "platform/core/world.hpp"

class Shooter;

namespace scenes {

inline constexpr const char* kStoneTemplate = "Stone";
inline constexpr const char* kDotTemplate = "TrajectoryDot";
// Stone: 1 kg, so a full pull of 45 N s leaves at 45 m/s.
inline constexpr float kStoneMass = 1.0f;
inline constexpr float kStoneRadius = 0.22f;  // what the player sees
inline constexpr float kStoneHitRadius =
    0.06f;  // its contact sphere, small so rings score by the centre

struct SlingRig {
    pw::Ref<Shooter> shooter;
    pw::Ref<pw::SceneObject> bow;
    // The three slingshot models under the rig; the first shown.
    std::array<pw::Ref<pw::SceneObject>, 3> models;
};

// Registers the stone and dot templates and builds the rig; the Shooter's
// references are all set (the overlay shown after a launch is passed in).
SlingRig BuildSlingRig(pw::World& world, pw::Ref<pw::SceneObject> launchOverlay);

}  // namespace scenes
