/*
 * Builds a match's whole interface around one `GameController`: the widgets go into the
 * controller's fields or the returned `MatchHud`, and the buttons call controller methods. The
 * effect bursts are made here as well, hidden, and those in the field ask a small function for
 * their place instead of holding a position. Those functions look the stone up through the
 * controller when they run, so the interface can be built before a slingshot exists.
 * `AttachShooter` then closes the gap by giving the slingshot to the controller and to the miss
 * dust.
 */
#include "scenes/kit/match_hud.hpp"

#include <optional>

#include "match/game_controller.hpp"
#include "platform/core/run_options.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/controls_card_panel.hpp"
#include "scenes/kit/effect_spot.hpp"
#include "scenes/kit/miss_dust.hpp"
#include "scenes/kit/props.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {
namespace {

// A burst of particles, hidden until shown: under `parent` at `pose`.
pw::Ref<pw::SceneObject> Burst(pw::World& world, const char* name, pw::Ref<pw::SceneObject> parent,
                               pw::Color color, const Pose& pose = {}) {
    // With no steady rate, the particles come from the one entry in `bursts`: 60 at time zero. The
    // two-second duration outlasts the longest particle life of 1.2 seconds, so the last particle
    // is gone before the cycle ends. The object is switched off at the end, and whoever wants the
    // burst activates it.
    auto burst = Node(world, name, std::move(parent), pose);
    auto emitter = burst->AddComponent<pw::ParticleEmitter>();
    emitter->startColor = color;
    // The same colour at zero alpha, so particles fade out instead of changing hue.
    emitter->endColor = color.WithAlpha(0.0f);
    emitter->rateOverTime = 0.0f;
    emitter->bursts = {{0.0f, 60}};
    emitter->duration = 2.0f;
    emitter->startSpeed = {2.0f, 5.0f};
    emitter->startSize = {0.08f, 0.2f};
    emitter->lifetime = {0.6f, 1.2f};
    emitter->velocityMode = pw::ParticleEmitter::VelocityMode::Sphere;
    emitter->gravityModifier = 0.6f;
    emitter->texture = pw::kWhiteTexture;
    burst->SetActive(false);
    return burst;
}

// A dark veil over the whole screen that also takes every press. The
// panel under it is an open panel while shown: the keyboard focus walks it.
void Dim(UiKit& ui, pw::Ref<pw::SceneObject> panel, std::function<void()> back = {}) {
    // An empty `back` leaves the panel without a back action of its own. The callers add the veil
    // before the panel's box, which keeps the box later among the panel's children.
    panel->AddComponent<pw::StackedPanel>()->back = std::move(back);
    // Centred and 4000 units each way, so it reaches 2000 units from the middle on every side,
    // well past the boxes placed on it.
    ui.Panel(std::move(panel), "Dim", {{0.5f, 0.5f}, {4000, 4000}, {}}, pw::Color(0, 0, 0, 0.45f));
}

}  // namespace

MatchHud BuildMatchHud(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> camera) {
    MatchHud hud;
    // The object also carries the `BreakSpot` and `MissDust` components added further down, next
    // to the controller.
    hud.controllerObject = world.CreateObject("GameController");
    auto controller = hud.controllerObject->AddComponent<GameController>();
    hud.controller = controller;
    GameController& gc = *controller;
    auto canvas = ui.canvas();
    gc.canvasRect = ui.canvasRect();
    // Turns a controller method without arguments into a button callback. It captures its own copy
    // of the controller's `Ref`, not the local reference `gc`, because the callbacks are run long
    // after this function has returned.
    auto call = [target = hud.controller](void (GameController::*op)()) {
        return Bind(target, op);
    };

    // In play: status line, pause and view buttons.
    gc.GameUI = ui.FullGroup(canvas, "GameUI");
    hud.status = ui.Label(gc.GameUI, "Status", "", {{0.5f, 1.0f}, {1200, 70}, {0, -60}}, 40);
    // Places read as anchor, size and offset, with y growing upwards. This button is centred 160
    // left of and 115 below the top right corner. It spans 105 to 215 from the right edge, and the
    // view button starts at 235, which leaves a gap of 20.
    ui.Button(gc.GameUI, "TogglePause", "II", {{1.0f, 1.0f}, {110, 110}, {-160, -115}},
              call(&GameController::TogglePause));
    ui.Button(gc.GameUI, "SwitchViewMode", "VIEW", {{1.0f, 1.0f}, {190, 110}, {-330, -115}},
              call(&GameController::SwitchViewMode));

    // Pause: resume, restart, menu and the settings sliders.
    gc.PanelPause = ui.FullGroup(canvas, "PanelPause");
    // The only panel here given a back action: going back does the same as RESUME, through the
    // same `TogglePause`.
    Dim(ui, gc.PanelPause, call(&GameController::TogglePause));
    auto box = ui.Panel(gc.PanelPause, "Box", {{0.5f, 0.5f}, {760, 720}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    ui.Label(box, "Title", "Paused", {{0.5f, 1.0f}, {600, 100}, {0, -70}}, 64);
    ui.Label(box, "SensitivityLabel", "Sensitivity", {{0.5f, 1.0f}, {600, 50}, {0, -160}}, 34);
    // The last three numbers are the lowest, highest and starting value: 1 to 5, starting at 2.5.
    gc.sensivitySlider =
        ui.Slider(box, "sensivitySlider", {{0.5f, 1.0f}, {520, 28}, {0, -215}}, 1.0f, 5.0f, 2.5f);
    ui.Label(box, "MusicLabel", "Music", {{0.5f, 1.0f}, {600, 50}, {0, -275}}, 34);
    // The two volume sliders are only handed out through `hud`; nothing is bound to them here, so
    // the caller has to connect them. The sensitivity slider goes to the controller instead.
    hud.musicSlider =
        ui.Slider(box, "musicVolumeSlider", {{0.5f, 1.0f}, {520, 28}, {0, -330}}, 0, 1, 0.3f);
    ui.Label(box, "EffectsLabel", "Effects", {{0.5f, 1.0f}, {600, 50}, {0, -390}}, 34);
    hud.effectsSlider =
        ui.Slider(box, "soundVolumeSlider", {{0.5f, 1.0f}, {520, 28}, {0, -445}}, 0, 1, 1.0f);
    ui.Button(box, "TogglePause", "RESUME", {{0.5f, 0.0f}, {300, 90}, {-170, 160}},
              call(&GameController::TogglePause));
    ui.Button(box, "Restart", "RESTART", {{0.5f, 0.0f}, {300, 90}, {170, 160}},
              call(&GameController::Restart));
    ui.Button(box, "LoadMenu", "MENU", {{0.5f, 0.0f}, {300, 90}, {-170, 60}},
              call(&GameController::LoadMenu));
    hud.controls = BuildControlsCard(world, ui, box, {{0.5f, 0.0f}, {300, 90}, {170, 60}});
    // The slider reports its new value as a float, which is dropped because the controller's
    // method takes no argument.
    gc.sensivitySlider->onValueChanged.push_back(
        BindIgnoring<float>(hud.controller, &GameController::UpdateSensivitySlider));

    // Results.
    gc.PanelComplete = ui.FullGroup(canvas, "PanelComplete");
    Dim(ui, gc.PanelComplete);
    auto result =
        ui.Panel(gc.PanelComplete, "Box", {{0.5f, 0.5f}, {760, 520}, {}}, palette::kDialog)
            ->gameObject()
            .self();
    hud.resultBox = result;
    ui.Label(result, "Title", "Game Over", {{0.5f, 1.0f}, {600, 100}, {0, -80}}, 64);
    ui.Button(result, "Restart", "RESTART", {{0.5f, 0.0f}, {300, 90}, {-170, 80}},
              call(&GameController::Restart));
    ui.Button(result, "LoadMenu", "MENU", {{0.5f, 0.0f}, {300, 90}, {170, 80}},
              call(&GameController::LoadMenu));

    // Not to be confused with `PanelComplete` above. This one tells of a level won and offers
    // NEXT, while the other is the "Game Over" box of the modes without levels.
    gc.Complete_Panel = ui.FullGroup(canvas, "Complete_Panel");
    Dim(ui, gc.Complete_Panel);
    auto won = ui.Panel(gc.Complete_Panel, "Box", {{0.5f, 0.5f}, {820, 620}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    hud.completeBox = won;
    ui.Label(won, "Title", "Level Complete", {{0.5f, 1.0f}, {760, 100}, {0, -70}}, 64);
    // Kept by the controller as a text, so the words here are only the starting ones.
    gc.GoodJobText =
        ui.Label(won, "GoodJobText", "Good Job ", {{0.5f, 1.0f}, {760, 70}, {0, -150}}, 44);
    ui.Button(won, "ButtonNextLevel", "NEXT", {{0.5f, 0.0f}, {300, 90}, {-170, 80}},
              call(&GameController::ButtonNextLevel));
    ui.Button(won, "Restart", "RESTART", {{0.5f, 0.0f}, {300, 90}, {170, 80}},
              call(&GameController::Restart));
    gc.Complete_Panel->SetActive(false);

    gc.Fail_Panel = ui.FullGroup(canvas, "Fail_Panel");
    Dim(ui, gc.Fail_Panel);
    auto lost = ui.Panel(gc.Fail_Panel, "Box", {{0.5f, 0.5f}, {760, 480}, {}}, palette::kDialog)
                    ->gameObject()
                    .self();
    hud.failBox = lost;
    ui.Label(lost, "Title", "Level Failed", {{0.5f, 1.0f}, {700, 100}, {0, -80}}, 60);
    ui.Button(lost, "Restart", "RESTART", {{0.5f, 0.0f}, {300, 90}, {-170, 80}},
              call(&GameController::Restart));
    ui.Button(lost, "LoadMenu", "MENU", {{0.5f, 0.0f}, {300, 90}, {170, 80}},
              call(&GameController::LoadMenu));
    // Hidden once its children are in place; the controller holds the panel and can show it later.
    gc.Fail_Panel->SetActive(false);

    gc.WaitToEndPanel = ui.FullGroup(canvas, "WaitToEndPanel");
    // Covers the field: a press beside the box must not pull the stone
    // that stands loaded while the offer is up.
    Dim(ui, gc.WaitToEndPanel);
    auto wait = ui.Panel(gc.WaitToEndPanel, "Box", {{0.5f, 0.5f}, {700, 560}, {}}, palette::kDialog)
                    ->gameObject()
                    .self();
    ui.Label(wait, "Title", "Out of stones!", {{0.5f, 1.0f}, {640, 90}, {0, -70}}, 52);
    // A pale disc with the same anchor, size and offset as `Clock_Image` below, so the full circle
    // stays visible behind the clock. Move or resize both together.
    auto clockBack =
        ui.Panel(wait, "ClockBack", {{0.5f, 0.5f}, {200, 200}, {0, 20}}, pw::Color(1, 1, 1, 0.15f));
    clockBack->texture = TextureOf(world, Picture::Dot);
    clockBack->type = pw::UiImage::Type::Simple;
    gc.Clock_Image = ui.Clock(wait, "Clock_Image", {{0.5f, 0.5f}, {200, 200}, {0, 20}},
                              pw::Color::FromBytes(242, 153, 48));
    ui.Button(wait, "Revive_Game", "+2 STONES", {{0.5f, 0.0f}, {300, 90}, {-170, 70}},
              call(&GameController::Revive_Game));
    ui.Button(wait, "No_Revive_Game", "NO THANKS", {{0.5f, 0.0f}, {300, 90}, {170, 70}},
              call(&GameController::No_Revive_Game));
    gc.WaitToEndPanel->SetActive(false);

    // Sits on the canvas itself and not in one of the panels, so it can be shown whichever panel
    // is open. The controller gets the object, not the text, as it only needs switching on and
    // off.
    gc.VideoNotAvailText = ui.Label(canvas, "VideoNotAvailText", "Video not available",
                                    {{0.5f, 0.25f}, {900, 80}, {}}, 44)
                               ->gameObject()
                               .self();
    gc.VideoNotAvailText->SetActive(false);

    // Developer controls only in a run started with --debug.
    if (world.Service<pw::RunOptions>().debug) {
        // In a run without the flag this block is skipped and `hud.debugPanel` stays empty, so a
        // mode that adds its own buttons must check it first.
        ui.Button(gc.GameUI, "ToggleDebugPanel", "DBG", {{0.0f, 0.0f}, {130, 80}, {170, 100}},
                  call(&GameController::ToggleDebugPanel), palette::kTrack);
        // Centred 450 from the left and 420 wide, so it starts at 240, just clear of the DBG
        // button, which ends at 235.
        gc.DebugButtonsPanel =
            ui.Group(canvas, "DebugButtonsPanel", {{0.0f, 0.0f}, {420, 600}, {450, 360}});
        ui.Button(gc.DebugButtonsPanel, "ClearData", "CLEAR DATA",
                  {{0.5f, 0.0f}, {380, 80}, {0, 50}}, call(&GameController::ClearData));
        gc.DebugButtonsPanel->SetActive(false);
        hud.debugPanel = gc.DebugButtonsPanel;
    }

    hud.launchOverlay =
        ui.Label(canvas, "PlayStoppingImage", "...", {{0.5f, 0.12f}, {300, 80}, {}}, 48)
            ->gameObject()
            .self();
    hud.launchOverlay->SetActive(false);

    // A hit's burst shows at the stone that hit the rings, a break's coins
    // at the object that broke, in the field in either view.
    auto atStone = [controller = hud.controller]() -> std::optional<pw::Vector3> {
        // Each link is looked up at the moment of the call and may be missing: the controller may
        // be gone, the slingshot not yet attached, or no stone current. Any gap gives no position
        // instead of a null access.
        const GameController* gc = controller.get();
        const Shooter* shooter = gc ? gc->shooter.get() : nullptr;
        const pw::SceneObject* stone = shooter ? shooter->currentArrow.get() : nullptr;
        if (!stone) return std::nullopt;
        return stone->transform().position();
    };
    // Shares the controller's object; its `last` is what places the coins.
    auto breaks = hud.controllerObject->AddComponent<BreakSpot>();
    auto atBreak = [breaks]() -> std::optional<pw::Vector3> {
        const BreakSpot* spot = breaks.get();
        return spot ? spot->last : std::nullopt;
    };
    const auto inField = [&](const char* name, pw::Color color, auto where) {
        // The empty parent keeps the burst out of the camera's tree, so it stays in the field when
        // the view changes. `where` is copied into the `EffectSpot` and holds only `Ref`s by
        // value, so it stays usable after this function's locals are gone.
        auto burst = Burst(world, name, {}, color);
        burst->GetComponent<pw::ParticleEmitter>()->looping = false;  // one burst a showing
        burst->AddComponent<EffectSpot>()->where = where;
        return burst;
    };
    // The three grades of hit differ only in colour and share one source for their place.
    gc.Good_Particles = inField("Good_Particles", pw::Color::FromBytes(120, 220, 90), atStone);
    gc.Perfect_Particles =
        inField("Perfect_Particles", pw::Color::FromBytes(90, 170, 255), atStone);
    gc.Awesome_Particles =
        inField("Awesome_Particles", pw::Color::FromBytes(255, 200, 60), atStone);
    gc.Coins_Particles = inField("Coins_Particles", pw::Color::FromBytes(255, 220, 40), atBreak);
    // A miss raises a puff of dust where the stone ended.
    auto misses = hud.controllerObject->AddComponent<MissDust>();
    auto dust = Burst(world, "Miss_Dust", {}, pw::Color::FromBytes(176, 156, 120));
    {
        // Retunes the common burst into dust: fewer and slower particles, larger ones, and hardly
        // any fall. They swell as they fade, so one that starts at 0.35 ends at 0.35 x 1.8 = 0.63.
        pw::ParticleEmitter& e = *dust->GetComponent<pw::ParticleEmitter>();
        e.looping = false;
        e.bursts = {{0.0f, 36}};
        e.startSpeed = {0.8f, 2.2f};
        e.startSize = {0.15f, 0.35f};
        e.lifetime = {0.5f, 1.0f};
        e.gravityModifier = 0.1f;
        e.endSizeFactor = 1.8f;
    }
    // Reads the recorded point and not the stone, so the puff's place does not depend on where the
    // stone goes afterwards.
    dust->AddComponent<EffectSpot>()->where = [misses] {
        const MissDust* m = misses.get();
        return m ? m->last() : std::nullopt;
    };
    misses->dust = dust;
    hud.missDust = misses;
    // A level's end is told in front of the camera, whatever was hit last.
    const Pose inFront{{0, 0.6f, 4}};
    // Parented to the camera, so the pose is relative to the view: 0.6 up and 4 ahead. These two
    // need no `EffectSpot`.
    gc.LevelUp_Particles =
        Burst(world, "LevelUp_Particles", camera, pw::Color::FromBytes(255, 255, 255), inFront);
    gc.Lose_Particles =
        Burst(world, "Lose_Particles", camera, pw::Color::FromBytes(200, 60, 60), inFront);
    return hud;
}

// Until this is called, hits have no stone to show at and misses raise no dust. A part that no
// longer exists is skipped.
void AttachShooter(const MatchHud& hud, pw::Ref<Shooter> shooter) {
    // The dust takes a copy first, because the next line moves `shooter` away; in the other order
    // the dust could be left with an empty reference.
    if (MissDust* dust = hud.missDust.get()) dust->shooter = shooter;
    if (GameController* gc = hud.controller.get()) gc->shooter = std::move(shooter);
}

}  // namespace scenes
