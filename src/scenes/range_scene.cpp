#include "scenes/range_scene.hpp"

#include "platform/physics/box_collider.hpp"
#include "platform/physics/cylinder_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/render_settings.hpp"
#include "scenes/match_hud.hpp"
#include "scenes/persistent_objects.hpp"
#include "scenes/props.hpp"
#include "scenes/range_mode.hpp"
#include "scenes/sling_rig.hpp"
#include "scenes/sound_rig.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/projectile_scene_check.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

const pw::Color kGrass = pw::Color::FromBytes(96, 150, 70);
const pw::Color kPoleColor = pw::Color::FromBytes(150, 150, 158);

// Archery colours from the centre out, two rings each.
pw::Color RingColor(int score) {
    switch ((score + 1) / 2) {
        case 5:
            return pw::Color::FromBytes(250, 210, 40);  // 10, 9
        case 4:
            return pw::Color::FromBytes(225, 50, 45);  // 8, 7
        case 3:
            return pw::Color::FromBytes(60, 140, 230);  // 6, 5
        case 2:
            return pw::Color::FromBytes(35, 35, 40);  // 4, 3
        default:
            return pw::Color::FromBytes(245, 245, 240);  // 2, 1
    }
}

pw::Ref<pw::SceneObject> BoxVolume(pw::World& world, const char* name, const char* tag,
                                   pw::Vector3 centre, pw::Vector3 size, bool trigger) {
    auto object = Node(world, name, {}, {centre});
    object->SetTag(tag);
    auto box = object->AddComponent<pw::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return object;
}

void BuildGround(pw::World& world) {
    // Deep, so that the side view shows earth below the horizon, not sky.
    auto ground =
        Prop(world, "Ground", {}, pw::MeshBuilder::Box({400, 30, 80}), kGrass, {{20, -15.0f, 0}});
    ground->SetTag(Arrow::kTagGround);
    // The stone touches with a small sphere inside its drawn one; the
    // ground's surface for contacts is raised by the difference so a stone
    // comes to rest on the grass, not half sunk in it.
    auto surface = ground->AddComponent<pw::BoxCollider>();
    const float lift = kStoneRadius - kStoneHitRadius;
    surface->SetSize({400, 30 + 2 * lift, 80});
}

// The board faces +x, towards the sling. Rings are discs on one plane,
// made from the centre out: a stone crossing several at once touches them
// in that order, so the innermost disc that contains it scores.
void BuildBoard(pw::World& world) {
    auto board = Node(world, "Target", {}, {{kBoardX, kBoardCentreY, kBoardZ}, {0, -90, 0}});
    for (int score = 10; score >= 1; --score) {
        const float outer = kRingWidth * static_cast<float>(11 - score);
        const float inner = outer - kRingWidth;
        auto ring = Prop(
            world, std::to_string(score), board,
            inner > 0 ? pw::MeshBuilder::Ring(inner, outer, 48) : pw::MeshBuilder::Disc(outer, 48),
            RingColor(score), {{0, 0, -0.06f}}, /*lit=*/false);
        ring->SetLayer(Arrow::kScoringLayer);
        ring->SetTag(Arrow::kTagTarget);
        auto disc = ring->AddComponent<pw::CylinderCollider>();
        disc->SetDirection(pw::Axis::Z);
        disc->SetRadius(outer);
        disc->SetHeight(0.1f);
        disc->SetTrigger(true);
    }
    const float rim = kRingWidth * 10.0f;
    Prop(world, "Backing", board, pw::MeshBuilder::Cylinder(rim + 0.15f, 0.5f, 48),
         pw::Color::FromBytes(120, 84, 50), {{0, 0, 0.22f}, {90, 0, 0}});
    const float poleHeight = kBoardCentreY - rim;
    auto pole = Prop(world, "Pole", {}, pw::MeshBuilder::Cylinder(0.15f, poleHeight, 12),
                     kPoleColor, {{kBoardX + 0.1f, poleHeight / 2, kBoardZ}});
    pole->SetTag(Arrow::kTagPole);
    auto collider = pole->AddComponent<pw::CylinderCollider>();
    collider->SetRadius(0.15f);
    collider->SetHeight(poleHeight);
}

// The dead zone: behind the board, past the far ends and the sides.
void BuildDeadZone(pw::World& world) {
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
        Prop(world, "Trunk", tree, pw::MeshBuilder::Cylinder(0.35f, t.height * 0.4f, 8), trunk,
             {{0, t.height * 0.2f, 0}});
        Prop(world, "Crown", tree, pw::MeshBuilder::Cone(t.height * 0.28f, t.height * 0.75f, 10),
             crowns[i % 3], {{0, t.height * 0.62f, 0}});
        ++i;
    }
    const pw::Vector3 rocks[] = {{-8, 0.3f, 6}, {22, 0.4f, 9}, {40, 0.25f, -7}, {64, 0.5f, 8}};
    for (const pw::Vector3& r : rocks) {
        Prop(world, "Rock", {}, pw::MeshBuilder::Sphere(0.9f, 8),
             pw::Color::FromBytes(120, 118, 112), {r, {0, r.x * 7, 0}, {1.2f, 0.6f, 1.0f}});
    }
}

pw::Ref<pw::SceneObject> BuildCamera(pw::World& world) {
    // The side view's pose: looking along +z at the plane of flight, with
    // +x to the right (the board on the left) and the pivot already at the
    // left edge, so the first zoom onto the stone lands where it should.
    auto camera = Node(world, "Main Camera", {}, {{15, 9, -60}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    auto lens = camera->AddComponent<pw::Camera>();
    lens->orthographicSize = 14.0f;
    lens->fieldOfView = 90.0f;
    lens->farClipPlane = 600.0f;
    return camera;
}

}  // namespace

void BuildRange(pw::World& world) {
    AddPersistentObjects(world);
    pw::RenderSettings& look = world.Service<pw::RenderSettings>();
    look.ApplyPreset(pw::SkyKind::Clear);
    // Haze hides the far edge of the ground against the sky.
    look.fog = true;
    look.fogStart = 80.0f;
    look.fogEnd = 220.0f;
    BuildGround(world);
    BuildBoard(world);
    BuildDeadZone(world);
    BuildScenery(world);
    AddMissedSound(world);
    auto camera = BuildCamera(world);
    auto pivot = Node(world, "CameraPivot", {}, {{-10, 0, 0}});

    UiKit ui(world);
    MatchHud hud = BuildMatchHud(world, ui, camera);
    SlingRig rig = BuildSlingRig(world, hud.launchOverlay);
    AttachShooter(hud, rig.shooter);
    BuildSoundController(world, hud.musicSlider, hud.effectsSlider);

    auto adaptive = camera->AddComponent<AdaptiveCamera>();
    adaptive->pivot = pivot;
    adaptive->shooter = rig.shooter;

    auto mode = hud.controllerObject->AddComponent<RangeMode>();
    mode->shooter = rig.shooter;
    mode->status = hud.status;
    mode->spawnPosition = {kRangeSpawnX, kRangeSpawnY, 0};

    CheckProjectileScene(world);
}

}  // namespace scenes
