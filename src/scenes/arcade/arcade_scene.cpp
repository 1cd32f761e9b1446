#include "scenes/arcade/arcade_scene.hpp"

#include <string>

#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"
#include "scenery/environment_script.hpp"
#include "scenery/transformer.hpp"
#include "scenes/arcade/arcade_hud.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/kit/controls_card_panel.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/game_scene.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/rain.hpp"
#include "scenes/kit/side_view_framing.hpp"
#include "scenes/kit/slingshot_check.hpp"
#include "scenes/kit/storm.hpp"
#include "scenes/kit/target_field.hpp"
#include "scenes/kit/target_halos.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/projectile_scene_check.hpp"

namespace scenes {
namespace {

// The dead zone's wall behind the targets; its centre x is the level's (the
// scene's own when the level leaves it).
const pw::Vector3 kDeadZoneDefault{-60.3f, 0, 0};
// The slingshot is placed at random inside this box around the level's
// spawn-area centre: along the field and in height, not sideways.
const pw::Vector2 kSpawnAreaSize{8, 2};
// Where the backdrop pieces are placed (yaw 0).
const pw::Vector3 kAnchor1{0, 0, 0};
const pw::Vector3 kAnchor2{-6, 0, 0};
const pw::Vector3 kAnchor3{4, 0, 0};
const pw::Color kWetGrass = pw::Color::FromBytes(70, 112, 58);

float DeadZoneNearFace(const ::arcade::LevelRow* row) {
    const pw::Vector3 centre = row && row->deadZone ? *row->deadZone : kDeadZoneDefault;
    return centre.x + kDeadWallDepth / 2;
}

// The side view keeps its left edge a little short of the dead zone, so
// every target of the level is in the picture.
GameSceneLook LookFor(const ::arcade::LevelRow* row) {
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
void BuildFirstLevelTarget(pw::World& world, ControllerArcade& arcade) {
    const BoardOnPole board =
        BuildBoardOnPole(world, {kFieldBoardX, kFieldBoardCentreY, kFieldBoardZ});
    board.carrier->SetActive(false);
    board.pole->SetActive(false);
    arcade.Target = board.carrier;
    arcade.target = board.frame;
    arcade.Pole = board.pole;
}

// The scenery groups the level table copies, and the backdrop: one of two
// pieces at one of three anchors, chosen by the level.
void BuildScenery(pw::World& world, ControllerArcade& arcade) {
    arcade::RegisterArcadeScenery(world);
    for (int i = 0; i < arcade::kSceneryGroupCount; ++i)
        arcade.LevelData.push_back(arcade::SceneryGroupTemplate(i));
    auto anchors = Node(world, "EnvironmentAnchors", {});
    auto environment = anchors->AddComponent<EnvironmentScript>();
    environment->Environment1 = arcade::kEnvironment1;
    environment->Environment2 = arcade::kEnvironment2;
    environment->point1 = Node(world, "point1", anchors, {kAnchor1});
    environment->point2 = Node(world, "point2", anchors, {kAnchor2});
    environment->point3 = Node(world, "point3", anchors, {kAnchor3});
}

}  // namespace

void BuildArcade(pw::World& world) {
    const ::arcade::LevelRow* row = ::arcade::FindLevel(GameManager::Instance().selected_level);
    UiKit ui(world);
    GameScene scene = BuildGameScene(world, ui, LookFor(row));

    auto arcade = scene.hud.controllerObject->AddComponent<ControllerArcade>();
    arcade->shooter = scene.rig.shooter;
    BuildFirstLevelTarget(world, *arcade);
    arcade->DeadCollider = BuildMissVolumes(world, kDeadZoneDefault);
    arcade->spawnCollider = BuildSpawnArea(world, {44, 8, 0}, kSpawnAreaSize);
    arcade->RainEffects = BuildRain(world);
    // Lightning and thunder come with the rain.
    BuildStorm(world, arcade->RainEffects);
    BuildScenery(world, *arcade);
    // The side view framed on the level's field: its scenery group, or the
    // first level's board.
    auto framing = scene.pivot->AddComponent<SideViewFraming>();
    framing->camera = scene.camera->GetComponent<AdaptiveCamera>();
    auto field = [controller = arcade]() -> pw::SceneObject* {
        ControllerArcade* c = controller.get();
        if (!c) return nullptr;
        return c->levelScenery() ? c->levelScenery().get() : c->Target.get();
    };
    framing->field = field;
    // Far targets read in first-person view by the glow behind each.
    auto halos = scene.pivot->AddComponent<TargetHalos>();
    halos->camera = framing->camera;
    halos->field = field;
    BuildArcadeHud(world, ui, scene.hud, *arcade);
    GuideFirstThrow(scene.hud, frontend::kModeArcade,
                    BuildSlingshotCheck(world, scene.rig, frontend::kModeArcade));
    CheckProjectileScene(world);
}

}  // namespace scenes
