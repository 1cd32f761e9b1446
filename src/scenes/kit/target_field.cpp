/*
 * Assembles the static parts of a field from nodes and boxes: a ring board with its pole, five
 * dead-zone boxes around the space of flight, and a trigger box for placing the sling. The board
 * hangs from a carrier through a turned frame, while the pole stands apart from both, so moving
 * the carrier alone leaves the pole behind.
 */
#include "scenes/kit/target_field.hpp"

#include "platform/physics/box_collider.hpp"
#include "scenery/transformer.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/ring_board.hpp"
#include "slingshot/arrow.hpp"

namespace scenes {
namespace {

constexpr float kVolumeHeight = 200.0f;
constexpr float kFieldHalfWidth = 70.0f;  // to each side of the plane of flight

}  // namespace

BoardOnPole BuildBoardOnPole(pw::World& world, pw::Vector3 centre) {
    BoardOnPole made;
    made.carrier = Node(world, "Target", {}, {centre});
    made.frame = Node(world, "TargetBoard", made.carrier, {{}, {0, 0, 90}});
    made.frame->AddComponent<Transformer>();
    auto rings = BuildRingBoard(world, "Rings", made.frame, {});
    // The inverse cancels the frame's 90 degree roll, so the rings face as if turned only by -90
    // about y under the carrier, while the frame keeps its own axes.
    rings.board->transform().SetLocalRotation(
        pw::Quaternion::Inverse(made.frame->transform().localRotation()) *
        pw::Quaternion::Euler(0, -90, 0));
    // The pole's height ends at the rings' lower edge: a centre at 6 with a radius of 1 gives a
    // pole of 5.
    made.pole =
        BuildPole(world, "Pole", {}, {centre.x + 0.1f, 0, centre.z}, centre.y - rings.radius);
    return made;
}

pw::Ref<pw::SceneObject> BuildMissVolumes(pw::World& world, pw::Vector3 wallCentre, float farX) {
    auto wall = BoxVolume(world, "DeadCollider", Arrow::kTagDeadZone, wallCentre,
                          {kDeadWallDepth, kVolumeHeight, 400}, true);
    // With farX at 140 the length is 200 and the middle 40. The far box is 80 deep and centred 40
    // beyond farX, so its near face lies exactly at farX.
    const float nearX = -60.0f, length = farX - nearX, middle = (farX + nearX) / 2;
    BoxVolume(world, "DeadZoneFar", Arrow::kTagDeadZone, {farX + 40, 40, 0},
              {80, kVolumeHeight, 400}, true);
    BoxVolume(world, "DeadZoneLeft", Arrow::kTagDeadZone, {middle, 40, kFieldHalfWidth},
              {length, kVolumeHeight, 40}, true);
    BoxVolume(world, "DeadZoneRight", Arrow::kTagDeadZone, {middle, 40, -kFieldHalfWidth},
              {length, kVolumeHeight, 40}, true);
    // The sky box starts at y 130 and the side boxes reach 140, so they overlap and leave no gap
    // at the upper edges.
    BoxVolume(world, "DeadZoneSky", Arrow::kTagDeadZone, {middle, 160, 0}, {length, 60, 120}, true);
    return wall;
}

pw::Ref<pw::SceneObject> BuildSpawnArea(pw::World& world, pw::Vector3 centre, pw::Vector2 size) {
    auto area = Node(world, "SpawnArea", {}, {centre});
    auto box = area->AddComponent<pw::BoxCollider>();
    box->SetSize({size.x, size.y, 0.5f});
    box->SetTrigger(true);
    return area;
}

}  // namespace scenes
