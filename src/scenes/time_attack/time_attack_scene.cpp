/*
 * Builds the timed mode's scene on top of the shared game scene. The shared part comes first
 * because it yields the HUD and the sling rig that everything after it hangs on. The mode's
 * controller is then added to the HUD's controller object, and the remaining steps fill its public
 * references: shooter, target, spawn area, clock sound and interface widgets. The projectile check
 * runs last, over the finished scene.
 */
#include "scenes/time_attack/time_attack_scene.hpp"

#include "frontend/slingshot_rules.hpp"
#include "match/game_controller.hpp"
#include "modes/time_attack/controller_time_attack.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/generated/sound_bank.hpp"
#include "scenes/kit/controls_card_panel.hpp"
#include "scenes/kit/game_scene.hpp"
#include "scenes/kit/mode_hud.hpp"
#include "scenes/kit/modes_backdrop.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/slingshot_check.hpp"
#include "scenes/kit/target_field.hpp"
#include "slingshot/projectile_scene_check.hpp"

namespace scenes {
namespace {

const pw::Vector3 kSpawnCentre{44, 8, 0};
const pw::Vector2 kSpawnSize{8, 2};
const pw::Vector3 kDeadWall{-60.3f, 0, 0};
// The full bar lasts 60 s of game time at this speed.
constexpr float kGameSpeed = 1.0f;
constexpr float kClockVolume = 0.6f;

// Makes the mode's widgets under the match HUD's game panel and stores those the controller drives
// in its fields, so a widget renamed here needs no change there, but a dropped assignment leaves a
// field unset.
void BuildHud(pw::World& world, UiKit& ui, const MatchHud& hud, ControllerTimeAttack& mode) {
    pw::Ref<pw::SceneObject> gameUi = hud.controller->GameUI;
    modehud::BuildScoreBoard(ui, gameUi, mode);
    auto bar =
        ui.Panel(gameUi, "TimePanel", {{0.5f, 1.0f}, {760, 100}, {0, -115}})->gameObject().self();
    modehud::Disc(world, ui, bar, "ClockIcon", {{0.0f, 0.5f}, {64, 64}, {50, 0}}, modehud::kAccent,
                  Picture::Ring);
    // The track and the bar share one rectangle, shifted 35 right to leave room for the clock
    // icon. Move or resize both together, or the fill no longer covers its track.
    ui.Panel(bar, "TimeTrack", {{0.5f, 0.5f}, {620, 40}, {35, 0}}, palette::kTrack);
    mode.timeProgress = ui.Bar(bar, "timeProgress", {{0.5f, 0.5f}, {620, 40}, {35, 0}},
                               pw::Color::FromBytes(120, 210, 90));
    // The bar only displays time, so it must not catch the pointer.
    mode.timeProgress->raycastTarget = false;
    auto hint = ui.Label(gameUi, "LastStoneHint", "TIME'S UP - LAST STONE!",
                         {{0.5f, 1.0f}, {760, 64}, {0, -205}}, 46, pw::TextAnchor::MiddleCenter,
                         palette::kButton);
    hint->bold = true;
    mode.LastStoneHint = hint->gameObject().self();
    modehud::BuildBonusRows(world, ui, gameUi, mode);
    modehud::BuildSharedPopUps(ui, mode);
    modehud::BuildStartPanel(world, ui, mode, "Time Attack",
                             "Hit the rings before time runs out. Every hit buys time, and a run "
                             "of hits scores its sum.");
    // Without a result box both final-score fields stay unset.
    if (auto box = hud.resultBox) {
        mode.FinalScoreValue = modehud::ResultLine(ui, box, "Score", "FinalScoreValue", 40);
        mode.GameOverFinalTotalScore =
            modehud::ResultLine(ui, box, "Best", "GameOverFinalTotalScore", -30);
    }
}

}  // namespace

void BuildTimeAttack(pw::World& world) {
    UiKit ui(world);
    GameSceneLook look;
    look.horizonGround = true;
    look.fogStart = 90.0f;
    look.fogEnd = 420.0f;
    GameScene scene = BuildGameScene(world, ui, look);

    auto mode = scene.hud.controllerObject->AddComponent<ControllerTimeAttack>();
    mode->shooter = scene.rig.shooter;
    mode->gameSpeed = kGameSpeed;
    const BoardOnPole board =
        BuildBoardOnPole(world, {kFieldBoardX, kFieldBoardCentreY, kFieldBoardZ});
    // The controller gets the board's frame as its target, not the whole returned struct.
    mode->target = board.frame;
    BuildMissVolumes(world, kDeadWall);
    mode->spawnCollider = BuildSpawnArea(world, kSpawnCentre, kSpawnSize);

    auto clock = world.CreateObject("ClockSound")->AddComponent<pw::AudioSource>();
    clock->SetClip(SoundBank::Shared().Get("ClockTick"));
    clock->SetLoop(true);
    clock->SetVolume(kClockVolume);
    // The source is only prepared here, looping and at its volume; the controller holds it from
    // now on.
    mode->ClockSound = clock;

    AddModesBackdrop(world, arcade::kEnvironment1);

    BuildHud(world, ui, scene.hud, *mode);
    // The slingshot check is built while the arguments are evaluated, so it exists before the
    // first-throw guide receives it.
    GuideFirstThrow(scene.hud, frontend::kModeTimeAttack,
                    BuildSlingshotCheck(world, scene.rig, frontend::kModeTimeAttack));
    CheckProjectileScene(world);
}

}  // namespace scenes
