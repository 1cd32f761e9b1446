/*
 * Assembles the Distance mode's world in one pass. The shared game scene comes first, because the
 * mode's component goes on that scene's controller object and takes its shooter and bow from the
 * rig. The moving board, the column, the miss volumes and the backdrop follow, then the interface.
 * The mode learns of its parts through the fields filled in here, so a new label or icon must also
 * be stored in the component to be of use to it.
 */
#include "scenes/distance/distance_scene.hpp"

#include "frontend/slingshot_rules.hpp"
#include "match/game_controller.hpp"
#include "modes/distance/controller_distance.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/target.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/kit/controls_card_panel.hpp"
#include "scenes/kit/game_scene.hpp"
#include "scenes/kit/mode_hud.hpp"
#include "scenes/kit/modes_backdrop.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/slingshot_check.hpp"
#include "scenes/kit/target_field.hpp"
#include "slingshot/projectile_scene_check.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

constexpr int kStartDistance = 10;
// Sets how many icons the panel draws and the mode receives in its Hearts list.
constexpr int kHearts = 7;
// The field runs far behind the sling: 60 m of distance is 180 units.
constexpr float kFieldEnd = 260.0f;
const pw::Vector3 kDeadWall{-60.3f, 0, 0};
const pw::Color kHeartColor = pw::Color::FromBytes(236, 64, 72);
const pw::Color kColumnColor = pw::Color::FromBytes(150, 110, 70);
constexpr float kColumnHeight = 30.0f;

// The carrier's four motions, seconds a cycle at speed 1 (the mode plays
// the second at 0.2 to 0.5 of that speed).
pw::AnimationClip Sweep(std::vector<pw::AnimationClip::Keyframe> keys) {
    // The keys are local positions close to zero, so the sweep stays at the board's place because
    // BuildDistance hangs the carrier under an anchor there. Each list ends on the pose it began
    // with, which lets the loop restart without a jump.
    pw::AnimationClip clip;
    clip.loop = true;
    clip.tracks.push_back({"", pw::AnimationClip::Property::LocalPosition, std::move(keys)});
    return clip;
}

void AddMotions(pw::SceneObject& carrier) {
    auto animator = carrier.AddComponent<pw::Animator>();
    animator->AddState("target_1", Sweep({{0, {0, 0, 0}}, {2, {0, 1.5f, 0}}, {4, {0, 0, 0}}}));
    // A full cycle swings to +z and then to -z in 6 s at speed 1, which becomes 30 s at 0.2 and 12
    // s at 0.5.
    animator->AddState("target_2", Sweep({{0, {0, 0, 0}},
                                          {1.5f, {0, 1.2f, 3.0f}},
                                          {3, {0, 0, 0}},
                                          {4.5f, {0, 1.2f, -3.0f}},
                                          {6, {0, 0, 0}}}));
    // Unlike the two above, this motion and the next do not begin at the rest pose: they start at
    // z = -3 and y = -1.
    animator->AddState("target_3", Sweep({{0, {0, 0, -3}}, {3, {0, 0, 3}}, {6, {0, 0, -3}}}));
    animator->AddState("target_4", Sweep({{0, {0, -1, 0}}, {1, {0, 2, 0}}, {2, {0, -1, 0}}}));
    animator->defaultState = "target_1";
    carrier.AddComponent<Target>();
}

// A column under the sling, moving with it, long enough to reach the ground
// from the highest stand.
void AddColumn(pw::World& world, const pw::Ref<pw::SceneObject>& bow) {
    // The centre lies half a height below the top: -3 - 15 = -18, so the column spans -3 to -33
    // under the bow and its upper end meets the cap.
    Prop(world, "StandColumn", bow, pw::MeshBuilder::Cylinder(0.35f, kColumnHeight, 12),
         kColumnColor, {{0, -3.0f - kColumnHeight / 2, 0.65f}});
    Prop(world, "StandTop", bow, pw::MeshBuilder::Cylinder(0.9f, 0.25f, 16), kColumnColor,
         {{0, -3.0f, 0.65f}});
}

void BuildHud(pw::World& world, UiKit& ui, const MatchHud& hud, ControllerDistance& mode) {
    pw::Ref<pw::SceneObject> gameUi = hud.controller->GameUI;
    auto box = ui.Panel(gameUi, "DistancePanel", {{0.0f, 1.0f}, {400, 230}, {310, -180}})
                   ->gameObject()
                   .self();
    ui.Label(box, "DistanceLabel", "DISTANCE", {{0.0f, 1.0f}, {220, 50}, {130, -40}}, 32,
             pw::TextAnchor::MiddleLeft, modehud::kAccent);
    mode.distanceTxt = ui.Label(box, "distanceTxt", "", {{1.0f, 1.0f}, {300, 90}, {-170, -100}}, 72,
                                pw::TextAnchor::MiddleRight);
    mode.distanceTxt->bold = true;
    ui.Label(box, "BestLabel", "BEST", {{0.0f, 0.0f}, {180, 50}, {110, 40}}, 32,
             pw::TextAnchor::MiddleLeft);
    // The dash stands in until a best distance is written over it.
    mode.bestDistanceTxt =
        ui.Label(box, "bestDistanceTxt", "-", {{1.0f, 0.0f}, {220, 50}, {-130, 40}}, 40,
                 pw::TextAnchor::MiddleRight);

    auto hearts =
        ui.Panel(gameUi, "HeartsPanel", {{0.5f, 1.0f}, {640, 110}, {0, -115}})->gameObject().self();
    // Centres run from x = 50 to 470 for seven hearts. An eighth would sit at 540 and run into
    // ShotsText, so widen the panel if kHearts grows.
    for (int i = 0; i < kHearts; ++i) {
        auto heart =
            modehud::Disc(world, ui, hearts, "Heart" + std::to_string(i),
                          {{0.0f, 0.5f}, {58, 58}, {50.0f + 70.0f * static_cast<float>(i), 0}},
                          kHeartColor, Picture::Heart);
        mode.Hearts.push_back(heart->gameObject().self());
    }
    mode.ShotsText = ui.Label(hearts, "ShotsText", "", {{1.0f, 0.5f}, {90, 80}, {-55, 0}}, 56);
    mode.ShotsText->bold = true;

    modehud::BuildBonusRows(world, ui, gameUi, mode);
    modehud::BuildSharedPopUps(ui, mode);
    auto pop = ui.Group(ui.canvas(), "pop_delta_hearts", {{0.5f, 0.5f}, {300, 140}, {0, 120}});
    modehud::AddTweener(*pop);
    ui.Label(pop, "Text", "", {{0.5f, 0.5f}, {300, 140}, {}}, 100, pw::TextAnchor::MiddleCenter,
             kHeartColor)
        ->bold = true;
    // Zero scale keeps the pop-up unseen until something scales it up.
    pop->transform().SetLocalScale({0, 0, 0});
    mode.pop_delta_hearts = pop;

    modehud::BuildStartPanel(world, ui, mode, "Distance",
                             "Every hit moves you further back. Every miss costs a heart.");
    // Without a result box both result fields stay unset.
    if (auto result = hud.resultBox) {
        mode.FinalScoreValue =
            modehud::ResultLine(ui, result, "Distance (m)", "FinalScoreValue", 40);
        mode.BestDistanceText =
            modehud::ResultLine(ui, result, "Best (m)", "BestDistanceText", -30);
    }
}

}  // namespace

void BuildDistance(pw::World& world) {
    UiKit ui(world);
    GameSceneLook look;
    // The look has to be complete before BuildGameScene, which takes it as input.
    look.horizonGround = true;
    look.fogStart = 120.0f;
    look.fogEnd = 520.0f;
    look.cameraX = 30.0f;
    GameScene scene = BuildGameScene(world, ui, look);

    auto mode = scene.hud.controllerObject->AddComponent<ControllerDistance>();
    mode->shooter = scene.rig.shooter;
    mode->startDistance = kStartDistance;
    // The board sweeps on its carrier; pole and all move together.
    auto anchor =
        Node(world, "TargetAnchor", {}, {{kFieldBoardX, kFieldBoardCentreY, kFieldBoardZ}});
    const BoardOnPole board =
        BuildBoardOnPole(world, {kFieldBoardX, kFieldBoardCentreY, kFieldBoardZ});
    // Both links are made before the motions are added: the anchor gives the carrier its local
    // origin, and the pole has to hang from the carrier to sweep along with the board.
    board.carrier->SetParent(anchor, true);
    board.pole->SetParent(board.carrier, true);
    AddMotions(*board.carrier);
    // The mode is handed the frame, while the Animator and the Target component sit on the
    // carrier.
    mode->target = board.frame;
    BuildMissVolumes(world, kDeadWall, kFieldEnd);

    mode->This_Bow = scene.rig.bow;
    AddColumn(world, scene.rig.bow);

    AddModesBackdrop(world, arcade::kEnvironment2);

    BuildHud(world, ui, scene.hud, *mode);
    GuideFirstThrow(scene.hud, frontend::kModeDistance,
                    BuildSlingshotCheck(world, scene.rig, frontend::kModeDistance));
    CheckProjectileScene(world);
}

}  // namespace scenes
