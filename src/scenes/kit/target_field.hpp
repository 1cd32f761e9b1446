#pragma once
// The pieces of a game scene's field the modes share: the ring board on its
// pole (the board's frame has its x axis up and z across, so a hit's place
// on it reads straight onto a miniature target), the volumes that end a
// missed flight, and the spawn area the sling is placed in.

#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

namespace scenes {

// The board stands centred on the plane in which side-view flights run.
inline constexpr float kFieldBoardX = 0.0f;
inline constexpr float kFieldBoardCentreY = 6.0f;
inline constexpr float kFieldBoardZ = -0.65f;

struct BoardOnPole {
    pw::Ref<pw::SceneObject> carrier;  // named "Target": what moves the board
    pw::Ref<pw::SceneObject> frame;    // the board's frame, with a tweener for its growth
    pw::Ref<pw::SceneObject> pole;
};

// The board at `centre` (x its front, y its centre) on a pole from the ground.
BoardOnPole BuildBoardOnPole(pw::World& world, pw::Vector3 centre);

// The wall behind the targets ("DeadCollider", returned: a mode may move it),
// the far end behind the sling, the two sides and the sky. `farX` is where
// the field ends behind the sling.
inline constexpr float kDeadWallDepth = 40.0f;
pw::Ref<pw::SceneObject> BuildMissVolumes(pw::World& world, pw::Vector3 wallCentre,
                                          float farX = 140.0f);

// A box volume the sling is placed in at random; `size` along x and y.
pw::Ref<pw::SceneObject> BuildSpawnArea(pw::World& world, pw::Vector3 centre, pw::Vector2 size);

}  // namespace scenes
