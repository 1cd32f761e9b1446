#include "scenes/arcade/arcade_scene.hpp"

#include <string>

#include "frontend/slingshot_rules.hpp"
#include "match/game_manager.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/transformer.hpp"
#include "scenes/arcade/arcade_hud.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/game_scene.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/rain.hpp"
#include "scenes/kit/ring_board.hpp"
#include "scenes/kit/slingshot_check.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/projectile_scene_check.hpp"

namespace scenes {
namespace {

// The level-1 board: centred on the plane in which side-view flights run.
constexpr float kBoardX = 0.0f;
constexpr float kBoardCentreY = 6.0f;
constexpr float kBoardZ = -0.65f;
// The dead zone: a wall of this size behind the targets; its centre x is
// the level's (the scene's own when the level leaves it).
const pw::Vector3 kDeadZoneSize{40, 200, 400};
const pw::Vector3 kDeadZoneDefault{-60.3f, 0, 0};
// The slingshot is placed at random inside this box around the level's
// spawn-area centre: along the field and in height, not sideways.
const pw::Vector3 kSpawnAreaSize{8, 2, 0.5f};
constexpr int kSceneryGroups = 18;
const pw::Color kWetGrass = pw::Color::FromBytes(70, 112, 58);

float DeadZoneNearFace(const arcade::LevelRow* row) {
    const pw::Vector3 centre = row && row->deadZone ? *row->deadZone : kDeadZoneDefault;
    return centre.x + kDeadZoneSize.x / 2;
}

// The side view keeps its left edge a little short of the dead zone, so
// every target of the level is in the picture.
GameSceneLook LookFor(const arcade::LevelRow* row) {
    GameSceneLook look;
    const bool rain = row && row->rain;
    look.sky = rain ? pw::SkyKind::Stormy : pw::SkyKind::Clear;
    look.grass = rain ? kWetGrass : look.grass;
    look.horizonGround = true;
    look.fogStart = 90.0f;
    look.fogEnd = 420.0f;
    look.cameraX = 15.0f;
    const bool firstLevel = row && !row->scenery;
    look.pivot = {firstLevel ? -10.0f : DeadZoneNearFace(row) - 2.0f, 0, 0};
    return look;
}

// The level-1 board and pole, switched on by the controller in level 1 only.
// The board's frame (`target`) has its x axis up and z across, so a hit's
// place on it reads straight onto the miniature target.
void BuildFirstLevelTarget(pw::World& world, ControllerArcade& arcade) {
    auto carrier = Node(world, "Target", {}, {{kBoardX, kBoardCentreY, kBoardZ}});
    auto frame = Node(world, "TargetBoard", carrier, {{}, {0, 0, 90}});
    frame->AddComponent<Transformer>();
    auto rings = BuildRingBoard(world, "Rings", frame, {});
    rings.board->transform().SetLocalRotation(
        pw::Quaternion::Inverse(frame->transform().localRotation()) *
        pw::Quaternion::Euler(0, -90, 0));
    carrier->SetActive(false);
    const float rim = rings.radius;
    auto pole = BuildPole(world, "Pole", {}, {kBoardX + 0.1f, 0, kBoardZ}, kBoardCentreY - rim);
    pole->SetActive(false);
    arcade.Target = carrier;
    arcade.target = frame;
    arcade.Pole = pole;
}

// Misses: the wall behind the targets (moved per level), the far end
// behind the sling, the two sides and the sky.
void BuildDeadZones(pw::World& world, ControllerArcade& arcade) {
    arcade.DeadCollider = BoxVolume(world, "DeadCollider", Arrow::kTagDeadZone, kDeadZoneDefault,
                                    kDeadZoneSize, true);
    BoxVolume(world, "DeadZoneFar", Arrow::kTagDeadZone, {180, 40, 0}, {80, 200, 400}, true);
    BoxVolume(world, "DeadZoneLeft", Arrow::kTagDeadZone, {60, 40, 70}, {260, 200, 40}, true);
    BoxVolume(world, "DeadZoneRight", Arrow::kTagDeadZone, {60, 40, -70}, {260, 200, 40}, true);
    BoxVolume(world, "DeadZoneSky", Arrow::kTagDeadZone, {60, 160, 0}, {260, 60, 120}, true);
}

void BuildSpawnArea(pw::World& world, ControllerArcade& arcade) {
    auto area = Node(world, "SpawnArea", {}, {{44, 8, 0}});
    auto box = area->AddComponent<pw::BoxCollider>();
    box->SetSize(kSpawnAreaSize);
    box->SetTrigger(true);
    arcade.spawnCollider = area;
}

// Until the scenery groups exist, each is an empty group of its name.
void RegisterSceneryGroups(pw::World& world, ControllerArcade& arcade) {
    for (int i = 0; i < kSceneryGroups; ++i) {
        const std::string name = "LevelData" + std::to_string(i);
        if (!world.HasTemplate(name)) {
            world.RegisterTemplate(name, [name](pw::World& w) { return w.CreateObject(name); });
        }
        arcade.LevelData.push_back(name);
    }
}

}  // namespace

void BuildArcade(pw::World& world) {
    const arcade::LevelRow* row = arcade::FindLevel(GameManager::Instance().selected_level);
    UiKit ui(world);
    GameScene scene = BuildGameScene(world, ui, LookFor(row));

    auto arcade = scene.hud.controllerObject->AddComponent<ControllerArcade>();
    arcade->shooter = scene.rig.shooter;
    BuildFirstLevelTarget(world, *arcade);
    BuildDeadZones(world, *arcade);
    BuildSpawnArea(world, *arcade);
    arcade->RainEffects = BuildRain(world);
    RegisterSceneryGroups(world, *arcade);
    BuildArcadeHud(world, ui, scene.hud, *arcade);
    BuildSlingshotCheck(world, scene.rig, frontend::kModeArcade);
    CheckProjectileScene(world);
}

}  // namespace scenes
