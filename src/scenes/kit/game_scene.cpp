/*
 * Assembles the common part of a match scene in dependency order and returns its pieces in one
 * struct. The camera comes before the HUD, the HUD before the rig and the sound controller, which
 * take its overlay and sliders, and the rig before the adaptive camera, which needs the shooter.
 */
#include "scenes/kit/game_scene.hpp"

#include "scenes/kit/camera_shake.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/sound_rig.hpp"
#include "slingshot/adaptive_camera.hpp"

namespace scenes {

GameScene BuildGameScene(pw::World& world, UiKit& ui, const GameSceneLook& look) {
    AddLongLivedLayers(world);
    pw::RenderSettings& render = world.Service<pw::RenderSettings>();
    render.ApplyPreset(look.sky);
    // Haze hides the far edge of the ground against the sky.
    render.fog = true;
    render.fogStart = look.fogStart;
    render.fogEnd = look.fogEnd;
    // With the horizon ground, the look's groundCentre and groundSize have no effect.
    if (look.horizonGround) {
        BuildHorizonGround(world, look.grass);
    } else {
        BuildGround(world, look.groundCentre, look.groundSize, look.grass);
    }
    AddMissedSound(world);

    // The whole layout stays on screen at any window shape.
    ui.canvas()->AddComponent<FitCanvas>();
    GameScene scene;
    scene.camera = BuildMainCamera(world, look.cameraX);
    scene.pivot = Node(world, "CameraPivot", {}, {look.pivot});
    scene.hud = BuildMatchHud(world, ui, scene.camera);
    scene.rig = BuildSlingRig(world, scene.hud.launchOverlay);
    // The HUD is built before the shooter exists, so the two are joined only here.
    AttachShooter(scene.hud, scene.rig.shooter);
    scene.sound = BuildSoundController(world, scene.hud.musicSlider, scene.hud.effectsSlider);

    auto adaptive = scene.camera->AddComponent<AdaptiveCamera>();
    adaptive->pivot = scene.pivot;
    adaptive->shooter = scene.rig.shooter;
    scene.camera->AddComponent<CameraShake>();
    return scene;
}

}  // namespace scenes
