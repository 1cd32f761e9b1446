/*
 * Puts together the slingshot test range on top of the shared game scene. BuildGameScene supplies
 * the rig and the interface; the board, dead zone and scenery are added around them, and RangeMode
 * is then wired to the rig's shooter and the status text. The projectile check runs last, on the
 * finished scene.
 */
#include "scenes/dev/range_scene.hpp"

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/render_settings.hpp"
#include "scenes/dev/range_mode.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/game_scene.hpp"
#include "scenes/kit/match_hud.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/ring_board.hpp"
#include "scenes/kit/sling_rig.hpp"
#include "scenes/kit/sound_rig.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/projectile_scene_check.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

void BuildBoard(pw::World& world) {
    BuildRingBoard(world, "Target", {}, {kBoardX, kBoardCentreY, kBoardZ}, kRingWidth);
    // Ten rings of 0.3 give a radius of 3, so with the centre at 6 the pole is 3 high and ends at
    // the board's lower edge.
    const float rim = kRingWidth * 10.0f;
    BuildPole(world, "Pole", {}, {kBoardX + 0.1f, 0, kBoardZ}, kBoardCentreY - rim);
}

// The dead zone: behind the board, past the far ends and the sides.
void BuildDeadZone(pw::World& world) {
    // The boxes are given by centre and size and meet at their edges. This one covers x from -100
    // to -20, the far one starts at x = 120, and the side boxes fill the 140 between them. The sky
    // box starts at y = 100, where the others end.
    BoxVolume(world, "DeadZone", Arrow::kTagDeadZone, {-60, 40, 0}, {80, 120, 200}, true);
    BoxVolume(world, "DeadZoneFar", Arrow::kTagDeadZone, {160, 40, 0}, {80, 120, 200}, true);
    BoxVolume(world, "DeadZoneLeft", Arrow::kTagDeadZone, {50, 40, 60}, {140, 120, 40}, true);
    BoxVolume(world, "DeadZoneRight", Arrow::kTagDeadZone, {50, 40, -60}, {140, 120, 40}, true);
    BoxVolume(world, "DeadZoneSky", Arrow::kTagDeadZone, {50, 130, 0}, {140, 60, 80}, true);
}

// Trees and rocks behind the field and along it: looks only, no colliders.
void BuildScenery(pw::World& world) {
    const pw::Color trunk = pw::Color::FromBytes(110, 76, 46);
    const pw::Color crowns[] = {pw::Color::FromBytes(52, 110, 58),
                                pw::Color::FromBytes(70, 128, 60),
                                pw::Color::FromBytes(40, 96, 64)};
    struct Tree {
        float x, z, height;
    };
    const Tree trees[] = {{-14, 18, 9},  {-4, 26, 12}, {8, 16, 8},   {18, 30, 14}, {27, 20, 10},
                          {36, 34, 13},  {52, 22, 9},  {61, 28, 12}, {70, 18, 8},  {-22, 32, 11},
                          {12, -26, 10}, {30, -22, 9}, {58, -30, 12}};
    int i = 0;
    for (const Tree& t : trees) {
        auto tree = Node(world, "Tree" + std::to_string(i), {}, {{t.x, 0, t.z}});
        // The trunk is centred at half its own length so that it stands on the ground: a tree of
        // height 10 has a trunk of 4 centred at y = 2.
        Prop(world, "Trunk", tree, pw::MeshBuilder::Cylinder(0.35f, t.height * 0.4f, 8), trunk,
             {{0, t.height * 0.2f, 0}});
        Prop(world, "Crown", tree, pw::MeshBuilder::Cone(t.height * 0.28f, t.height * 0.75f, 10),
             crowns[i % 3], {{0, t.height * 0.62f, 0}});
        ++i;
    }
    const pw::Vector3 rocks[] = {{-8, 0.3f, 6}, {22, 0.4f, 9}, {40, 0.25f, -7}, {64, 0.5f, 8}};
    for (const pw::Vector3& r : rocks) {
        // The yaw comes from the rock's x, so the rocks are turned differently yet alike on each
        // run: x = -8 gives -56 degrees. The scale flattens the sphere.
        Prop(world, "Rock", {}, pw::MeshBuilder::Sphere(0.9f, 8),
             pw::Color::FromBytes(120, 118, 112), {r, {0, r.x * 7, 0}, {1.2f, 0.6f, 1.0f}});
    }
}

}  // namespace

void BuildRange(pw::World& world) {
    UiKit ui(world);
    GameScene scene = BuildGameScene(world, ui, {});
    BuildBoard(world);
    BuildDeadZone(world);
    BuildScenery(world);

    auto mode = scene.hud.controllerObject->AddComponent<RangeMode>();
    // RangeMode skips loading a stone while this reference is empty.
    mode->shooter = scene.rig.shooter;
    mode->status = scene.hud.status;
    // Replaces the member's default, so the constants in the header decide where stones appear.
    mode->spawnPosition = {kRangeSpawnX, kRangeSpawnY, 0};

    CheckProjectileScene(world);
}

}  // namespace scenes
